/*
 * Turns a password and a random challenge into a 32-byte proof, with SHA-256 and HMAC written out
 * here. PasswordProof goes through HmacSha256, which runs Sha256 twice, and Sha256 feeds its
 * padded message to Compress in blocks of 64 bytes. Challenges and seat tokens both draw on
 * RandomWord. Nothing is kept between calls, so two sides with the same password and challenge get
 * equal proofs for SameProof to compare.
 */
#include "platform/net/password.h"

#include <random>
#include <vector>

namespace {

constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1..31: at 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t RotateRight(uint32_t x, int n) { return x >> n | x << (32 - n); }

void Compress(uint32_t (&state)[8], const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               block[4 * i + 3];
    // Each further word is built from words up to 16 places back, so the schedule has to be filled
    // in rising order.
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ w[i - 15] >> 3;
        uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ w[i - 2] >> 10;
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
             h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) + ((e & f) ^ (~e & g)) +
                      RoundConstants[i] + w[i];
        uint32_t t2 = (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The block's result is added to the state it started from, modulo 2^32, which chains the
    // blocks together and keeps the rounds from simply being run backwards.
    uint32_t add[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state[i] += add[i];
}

std::vector<uint8_t> Concatenated(const std::vector<uint8_t>& a, const uint8_t* b, size_t size) {
    std::vector<uint8_t> joined = a;
    joined.insert(joined.end(), b, b + size);
    return joined;
}

uint64_t RandomWord() {
    std::random_device device;
    return uint64_t(device()) << 32 | device();
}

}  // namespace

std::array<uint8_t, 32> Sha256(const uint8_t* bytes, size_t size) {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::vector<uint8_t> message(bytes, bytes + size);
    // Padding is 0x80, zeros up to 56 modulo 64, then the length in bits, highest byte first. A
    // message of 3 bytes fills one block (3 + 1 + 52 + 8 = 64); one of 56 has no room left for the
    // length and takes two (128).
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    uint64_t bits = uint64_t(size) * 8;
    for (int i = 7; i >= 0; --i) message.push_back(uint8_t(bits >> (8 * i)));
    for (size_t at = 0; at < message.size(); at += 64) Compress(state, message.data() + at);
    std::array<uint8_t, 32> digest;
    // The highest byte of each word comes first: digest byte 5 is state[1] >> 16.
    for (int i = 0; i < 32; ++i) digest[size_t(i)] = uint8_t(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

Challenge NewChallenge() {
    Challenge challenge;
    for (size_t i = 0; i < challenge.size(); i += 8) {
        uint64_t word = RandomWord();
        for (size_t j = 0; j < 8; ++j) challenge[i + j] = uint8_t(word >> (8 * j));
    }
    return challenge;
}

uint64_t NewSeatToken() {
    // 0 marks a free seat and a first join, so a 0 drawn by chance is drawn again.
    uint64_t token = 0;
    while (token == 0) token = RandomWord();
    return token;
}

Proof PasswordProof(const std::string& password, const Challenge& challenge) {
    return HmacSha256(password, challenge.data(), challenge.size());
}

std::array<uint8_t, 32> HmacSha256(const std::string& password, const uint8_t* bytes, size_t size) {
    constexpr size_t Block = 64;
    std::vector<uint8_t> key(password.begin(), password.end());
    // A password of 64 bytes is used as it is; one of 65 is replaced by its 32-byte hash. Either
    // way the key is then filled with zeros to a whole block.
    if (key.size() > Block) {
        std::array<uint8_t, 32> hashed = Sha256(key.data(), key.size());
        key.assign(hashed.begin(), hashed.end());
    }
    key.resize(Block, 0);
    std::vector<uint8_t> inner(Block), outer(Block);
    for (size_t i = 0; i < Block; ++i) {
        inner[i] = key[i] ^ 0x36;
        outer[i] = key[i] ^ 0x5c;
    }
    std::vector<uint8_t> first = Concatenated(inner, bytes, size);
    std::array<uint8_t, 32> innerHash = Sha256(first.data(), first.size());
    std::vector<uint8_t> second = Concatenated(outer, innerHash.data(), innerHash.size());
    return Sha256(second.data(), second.size());
}

bool SameProof(const Proof& a, const Proof& b) {
    uint8_t difference = 0;
    // There is no early exit: differing bits are gathered over the whole proof, and one anywhere
    // leaves difference nonzero.
    for (size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}
