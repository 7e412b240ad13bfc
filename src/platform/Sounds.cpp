#include "platform/Sounds.h"

#include "platform/Defaults.h"

namespace {
Sounds::Player& player()
{
    static Sounds::Player p;
    return p;
}
bool g_hush = false;
} // namespace

void Sounds::play(Kind kind)
{
    if (g_hush || !player())
        return;
    if (!Defaults::standard().boolValue(QStringLiteral("sounds.enabled")))
        return;
    player()(kind);
}

void Sounds::setPlayer(Player p) { player() = std::move(p); }
bool Sounds::hushed() { return g_hush; }
void Sounds::setHush(bool on) { g_hush = on; }
