/*
 * Checks AES-256-CBC decryption together with the hexadecimal and Base64 readers it is fed by.
 * Round trips seal a text under one fixed key and IV, then decrypt it with whatever the test
 * passes in, so a test can spoil one side alone. Bad input is expected to give an empty optional
 * or false.
 */
#include <gtest/gtest.h>

#include <array>

#include <engine/Base64.h>

#include "ServerTimeSealer.h"
#include "Utils/CryptoKell.h"

namespace {

// 64 digits for 32 bytes, with both lower-case and upper-case letters, so that each round trip
// reads both.
const std::string kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
const std::string kIv = "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff";

std::optional<std::string> roundTrip(const std::string& plaintext, const std::string& key,
                                     const std::string& iv) {
    // Sealing uses the fixed pair whatever the caller passes; only decryption sees the parameters.
    const auto cipher = engine::base64Decode(*ServerTimeSealer::seal(plaintext, kKey, kIv));
    const auto plain = CryptoKell::decryptAES_256_CBC(cipher->data(), cipher->size(), key, iv);
    if (!plain)
        return std::nullopt;
    // An empty text comes back as an empty string, which is not the same as nullopt.
    return std::string(plain->begin(), plain->end());
}

TEST(CryptoKellTest, DecryptsAndRemovesThePadding) {
    // Lengths 10, 0, 16 and 29. The empty and the 16-byte text sit on a block boundary, where
    // PKCS#7 padding takes a whole block of its own.
    for (const std::string text : {"1798761600", "", "exactly sixteen!", "a longer text over two blocks"}) {
        EXPECT_EQ(roundTrip(text, kKey, kIv), text);
    }
}

TEST(CryptoKellTest, AWrongKeyOrIvOrBrokenDataGivesNothing) {
    std::string otherKey = kKey;
    // Turns the first key byte from 0x00 into 0x10, a single bit. CBC carries no checksum, so a
    // wrong key shows only through malformed padding; fixed inputs keep the outcome the same on
    // each run.
    otherKey[0] = '1';
    EXPECT_FALSE(roundTrip("1798761600", otherKey, kIv).has_value());
    const std::array<unsigned char, 15> partialBlock{};
    EXPECT_FALSE(CryptoKell::decryptAES_256_CBC(partialBlock.data(), partialBlock.size(), kKey, kIv));
    EXPECT_FALSE(CryptoKell::decryptAES_256_CBC(nullptr, 0, kKey, kIv));
    // The length stays at 64 digits, so only the bad last digit can be the reason.
    EXPECT_FALSE(roundTrip("1798761600", kKey.substr(0, 63) + "g", kIv).has_value());
    EXPECT_FALSE(roundTrip("1798761600", kKey + "00", kIv).has_value());  // longer than 32 bytes
}

TEST(CryptoKellTest, HexStringToBinaryReadsPairsHighDigitFirst) {
    // Filled with nines to show which bytes are written: two pairs fill the first two, the rest
    // must stay 9.
    std::array<unsigned char, 4> out{9, 9, 9, 9};
    EXPECT_TRUE(CryptoKell::hexStringToBinary("0aFf7", out));  // the trailing single digit is ignored
    EXPECT_EQ(out, (std::array<unsigned char, 4>{0x0A, 0xFF, 9, 9}));
    EXPECT_FALSE(CryptoKell::hexStringToBinary("0x", out));
    EXPECT_FALSE(CryptoKell::hexStringToBinary("0011223344", out));  // five bytes into four
    EXPECT_TRUE(CryptoKell::hexStringToBinary("", out));
}

TEST(CryptoKellTest, HexCharacterToIntAcceptsOnlyHexadecimalDigits) {
    // Slash and colon are the ASCII neighbours of 0 and 9, and g follows f, so the cases probe the
    // edges of the ranges.
    const std::pair<char, std::optional<int>> cases[] = {{'0', 0},
                                                         {'9', 9},
                                                         {'a', 10},
                                                         {'f', 15},
                                                         {'A', 10},
                                                         {'F', 15},
                                                         {'g', std::nullopt},
                                                         {'G', std::nullopt},
                                                         {' ', std::nullopt},
                                                         {'/', std::nullopt},
                                                         {':', std::nullopt},
                                                         {'\0', std::nullopt}};
    for (const auto& [character, value] : cases)
        EXPECT_EQ(CryptoKell::hexCharacterToInt(character), value);
}

TEST(CryptoKellTest, Base64DecodeTakesTheStandardAlphabetWithPadding) {
    EXPECT_EQ(engine::base64Decode("TWE="), (std::vector<unsigned char>{'M', 'a'}));
    // The values 62, 63 and 60 give the bits 111110 111111 111100: the bytes 0xFB and 0xFF, with
    // two bits left over.
    EXPECT_EQ(engine::base64Decode("+/8="), (std::vector<unsigned char>{0xFB, 0xFF}));
    EXPECT_EQ(engine::base64Decode(""), std::vector<unsigned char>{});
    EXPECT_FALSE(engine::base64Decode("TWE"));
    EXPECT_FALSE(engine::base64Decode("T*E="));
    EXPECT_FALSE(engine::base64Decode("_w=="));  // URL-safe alphabet
}

}  // namespace
