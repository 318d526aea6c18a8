// The set-up program's pickers: their item lists and the mapping between a
// list position (from 1) and the value stored in the configuration.
#pragma once
#include <cstdint>

constexpr const char* CardTypeList =
    "None|SoundBlaster|SoundBlaster 2.01|SoundBlaster Pro|SoundBlaster 16|Gravis Ultrasound";
constexpr const char* IoAddressList = "210|220|230|240|250|260|270|280";
constexpr const char* IrqList = "2|3|5|7|10|11|12|15";
constexpr const char* DmaList = "0|1|3";

// The position a picker starts on for a stored value; 1 for a value that
// the list does not hold (a file edited by hand).
int CardTypePosition(uint8_t cardType);
int IoAddressPosition(uint16_t ioAddress);
int NumberPosition(const char* list, unsigned number);  // IRQ and DMA

// The value stored for a position of the list.
uint8_t CardTypeAt(int position);
uint16_t IoAddressAt(int position);
unsigned NumberAt(const char* list, int position);  // IRQ and DMA
