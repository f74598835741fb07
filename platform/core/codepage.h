// Windows-1252, the code page of all text inside the program: conversion to
// and from UTF-8 at the edges (terminal, XML, XLSX, resource sources), and the
// Italian collation that orders texts in comparisons and index keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kob::cp1252 {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, so every byte round-trips.
char32_t toUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or `fallback` when it has none.
unsigned char fromUnicode(char32_t cp, unsigned char fallback = '?');
bool hasByte(char32_t cp);

// The byte of a code point, or of the plain letter closest to it when the
// code page lacks it (Latin letters with marks the code page does not carry:
// "Ł" gives "L", "ő" "o", "ș" "s"); 0 when there is neither.
unsigned char closestByte(char32_t cp);

std::string toUtf8(std::string_view cp1252);
// Invalid UTF-8 sequences and code points outside the code page become `fallback`.
std::string fromUtf8(std::string_view utf8, unsigned char fallback = '?');

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace kob::cp1252

namespace kob::collation {

// The Italian collation of Windows-1252: upper-case letters in alphabetical
// order with their accented forms beside the base letter, then the lower-case
// ones likewise; every other byte keeps its place. It is a permutation of the
// 256 bytes, so a text mapped byte by byte through `weight` compares with
// memcmp in collation order and maps back through `byteOf`.
uint8_t weight(unsigned char byte);
unsigned char byteOf(uint8_t weight);

// <0, 0, >0 as a collates before, equal to, or after b (a shorter text that is
// a prefix of the other collates first).
int compare(std::string_view a, std::string_view b);

// The text mapped through `weight`, for index keys.
std::string toWeights(std::string_view text);
std::string fromWeights(std::string_view weights);

}  // namespace kob::collation
