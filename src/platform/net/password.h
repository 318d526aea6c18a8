// The session password: a joined machine proves it knows the host's without
// sending it, as a keyed hash (HMAC-SHA-256) of the host's challenge.
#pragma once
#include <cstddef>
#include <string>

#include "platform/net/protocol.h"

Challenge NewChallenge();
// A random token for a seat (never 0).
uint64_t NewSeatToken();
Proof PasswordProof(const std::string& password, const Challenge& challenge);
// Compares in the same time wherever the proofs differ.
bool SameProof(const Proof& a, const Proof& b);

// The proof's parts, here for their tests.
std::array<uint8_t, 32> Sha256(const uint8_t* bytes, size_t size);
std::array<uint8_t, 32> HmacSha256(const std::string& key, const uint8_t* bytes, size_t size);
