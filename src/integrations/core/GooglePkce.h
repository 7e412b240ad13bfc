#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The values a sign-in is made of: the PKCE code verifier and its S256 challenge, and the
// state that ties the browser's redirect to this sign-in.
namespace GooglePkce {

// Fills the buffer with bytes from a secure random source; false when it could not fill all.
using RandomSource = std::function<bool(char* buffer, size_t size)>;
// The system's generator (getrandom).
bool systemRandom(char* buffer, size_t size);

// `bytes` random bytes as base64url without padding; none when the source failed, so that no
// sign-in goes on with bytes it did not get.
std::optional<QString> randomURLSafe(int bytes, const RandomSource& random = systemRandom);
// base64url without padding of SHA-256 of the verifier's UTF-8 bytes.
QString challenge(const QString& verifier);
// base64url without padding ("+" as "-", "/" as "_", no "=").
QString base64url(const QByteArray& bytes);

} // namespace GooglePkce
