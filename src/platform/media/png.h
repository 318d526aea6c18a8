// A PNG encoder of our own for screenshots: RGB, 8 bits a component, the
// image data in uncompressed (stored) deflate blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The PNG file for width x height RGB triples, row-major. Used by the
// screenshot of the headless backend.
std::vector<uint8_t> EncodePng(const uint8_t* rgb, int width, int height);

// The checksums the format needs (also used by the tests).
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);
