/*
 * Makes the random and derived strings of a PKCE sign-in: systemRandom fills buffers from
 * getrandom, randomURLSafe encodes such bytes as base64url, and challenge encodes a SHA-256 hash
 * the same way.
 */
#include "integrations/core/GooglePkce.h"

#include <QCryptographicHash>

#include <cerrno>
#include <sys/random.h>

bool GooglePkce::systemRandom(char* buffer, size_t size)
{
    size_t filled = 0;
    while (filled < size) {
        // getrandom may fill fewer bytes than asked or be interrupted by a signal, so the loop
        // asks again until every byte is filled.
        const ssize_t got = ::getrandom(buffer + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += size_t(got);
    }
    return true;
}

std::optional<QString> GooglePkce::randomURLSafe(int bytes, const RandomSource& random)
{
    QByteArray buffer(bytes, Qt::Uninitialized);
    if (!random || !random(buffer.data(), size_t(buffer.size()))) return std::nullopt;
    // For example, 48 bytes give 64 characters and 24 give 32.
    return base64url(buffer);
}

QString GooglePkce::challenge(const QString& verifier)
{
    return base64url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString GooglePkce::base64url(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
