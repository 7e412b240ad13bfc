#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "Tavrine: the application shell is not built yet; nothing to load.\n");
    return 0;
}
