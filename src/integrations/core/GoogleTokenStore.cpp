/*
 * Keeps the refresh token behind a queue of load, save and remove operations that run one at a
 * time. enqueue() adds an operation, and pump() starts the head, setting m_busy until finish()
 * dequeues it, answers its callback and pumps again. The first load goes through readOwn() and, if
 * the own item is missing, readLegacy(). After that, m_known lets loads answer from memory.
 */
#include "integrations/core/GoogleTokenStore.h"

#include "integrations/core/SecretStore.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <QStringDecoder>

const QString GoogleTokenStore::service = QStringLiteral("org.tavrine.Tavrine.google");
const QString GoogleTokenStore::legacyService = QStringLiteral("org.mivra.Mivra.google");
const QString GoogleTokenStore::account = QStringLiteral("refresh-token");

namespace {

// The bytes as text when they are valid UTF-8.
std::optional<QString> utf8(const QByteArray& bytes)
{
    // Stateless decoding takes the bytes as a whole; any invalid sequence sets hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

void logRefused(int code)
{
    // Only the Secret Service's code is logged, never the token.
    tav::Log::line(QStringLiteral("не удалось сохранить ключ Google: ") + QString::number(code));
}

} // namespace

// A memory-only store starts known, so its first load gives none without asking anything.
GoogleTokenStore::GoogleTokenStore(Defaults& settings, SecretStore* secrets, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_secrets(secrets)
    , m_known(!secrets)
{
}

void GoogleTokenStore::load(Loaded done)
{
    enqueue({Op::Kind::load, {}, std::move(done), {}});
}

void GoogleTokenStore::save(const QString& token, std::function<void()> done)
{
    enqueue({Op::Kind::save, token, {}, std::move(done)});
}

void GoogleTokenStore::remove(std::function<void()> done)
{
    enqueue({Op::Kind::remove, {}, {}, std::move(done)});
}

void GoogleTokenStore::enqueue(Op op)
{
    m_ops.enqueue(std::move(op));
    pump();
}

void GoogleTokenStore::pump()
{
    // A callback that asks for more while the queue is being worked through: the loop below
    // goes on with it.
    if (m_pumping) return;
    m_pumping = true;
    // A Secret Service callback may run inside the call. Then finish() runs here, its pump()
    // returns at m_pumping, and `continue` moves on to the next head. A later callback calls
    // pump() afresh.
    while (!m_busy && !m_ops.isEmpty()) {
        const Op::Kind kind = m_ops.head().kind;
        if (kind == Op::Kind::load) {
            if (!m_known) {
                m_busy = true;
                readOwn();
                continue;
            }
        } else if (kind == Op::Kind::save) {
            // The token is kept in memory before the write ends, so loads queued after it see the
            // new one even if the write is refused.
            m_token = m_ops.head().token;
            m_known = true;
            if (m_secrets) {
                m_busy = true;
                m_secrets->write(service, account, m_token->toUtf8(), [this](const auto& a) {
                    if (a.status != SecretStore::Status::ok) logRefused(a.code);
                    finish();
                });
                continue;
            }
        } else {
            m_token.reset();
            m_known = true;
            if (m_secrets) {
                // After a sign-out the former product's token is never taken over again.
                Settings::set(m_settings, Settings::googleLegacyImported, true);
                m_busy = true;
                m_secrets->remove(service, account, [this](const auto&) { finish(); });
                continue;
            }
        }
        // Nothing to wait for (a known load, or memory only): the operation ends at once, and a
        // load gets m_token.
        m_busy = true;
        finish();
    }
    m_pumping = false;
}

void GoogleTokenStore::finish()
{
    const Op op = m_ops.dequeue();
    m_busy = false;
    if (op.kind == Op::Kind::load) {
        if (op.loaded) op.loaded(m_token);
    } else if (op.done) {
        op.done();
    }
    pump();
}

void GoogleTokenStore::readOwn()
{
    m_secrets->read(service, account, [this](const SecretStore::Answer& a) {
        if (a.status == SecretStore::Status::ok) {
            // An item that is not text is no token; the former product's is not looked at then.
            m_token = utf8(a.data);
            m_known = true;
            finish();
            return;
        }
        // Any other answer, a missing item or a failed read, moves on to the former item.
        readLegacy();
    });
}

void GoogleTokenStore::readLegacy()
{
    // Already looked at, or signed out since: none, without asking.
    if (Settings::get(m_settings, Settings::googleLegacyImported)) {
        m_token.reset();
        m_known = true;
        finish();
        return;
    }
    m_secrets->read(legacyService, account, [this](const SecretStore::Answer& a) {
        m_token.reset();
        // The token counts as known for the run from here, even after a failed read, so later
        // loads in this run do not ask again.
        m_known = true;
        // Only a definite answer counts as looked at: a Secret Service that failed is asked
        // again at the next start.
        if (a.status == SecretStore::Status::failed) {
            finish();
            return;
        }
        Settings::set(m_settings, Settings::googleLegacyImported, true);
        // A missing former item is marked as looked at too; bytes that are not UTF-8 give none.
        const auto token = a.status == SecretStore::Status::ok ? utf8(a.data) : std::nullopt;
        if (!token) {
            finish();
            return;
        }
        m_token = token;
        // The taken-over token is written under the program's own service. A refused write is only
        // logged, and the token is still kept for the run.
        m_secrets->write(service, account, token->toUtf8(), [this](const auto& w) {
            if (w.status != SecretStore::Status::ok) logRefused(w.code);
            finish();
        });
    });
}
