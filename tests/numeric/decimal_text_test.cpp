// The decimal text worked out from a number's exact binary value, against the standard library's
// to_chars where the library has it.
#include "numeric/decimal_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include "numeric/exact_decimal.h"

namespace sonicle2 {
namespace {

using exact_decimal::binaryValueOf;

// Each row feeds one double to all three formatters. Fixed counts digits after the point and keeps
// trailing zeros, general counts significant digits and drops them, and shortest takes no count
// because it looks for the fewest digits that read back as the same double.
TEST(DecimalText, NamedCases) {
    struct Case {
        double value;
        int decimals;
        const char* fixed;
        int significant;
        const char* general;
        const char* shortest;
    };
    // 9.9951 shows a carry through every digit: three significant digits make 10.0, which general
    // writes as 10, while fixed with two decimals keeps 10.00. A negative value that rounds to
    // zero keeps its sign, as -0.001 does in -0.00.
    const Case cases[] = {
        {0.125, 2, "0.12", 15, "0.125", "0.125"},  // a tie goes to the even digit
        {0.375, 2, "0.38", 2, "0.38", "0.375"},
        {9.995, 2, "9.99", 3, "9.99", "9.995"},  // 9.995 is a little below, as a double
        {9.9951, 2, "10.00", 3, "10", "9.9951"},
        {-0.001, 2, "-0.00", 15, "-0.001", "-0.001"},
        {0.0, 2, "0.00", 15, "0", "0"},
        {1e20, 0, "100000000000000000000", 15, "1e+20", "1e+20"},
        {1.5e-7, 3, "0.000", 15, "1.5e-07", "1.5e-07"},
        {0.1 + 0.2, 2, "0.30", 17, "0.30000000000000004", "0.30000000000000004"},
        {39.900000000000297, 1, "39.9", 15, "39.9000000000003", "39.9000000000003"},
        {5e-324, 2, "0.00", 3, "4.94e-324", "5e-324"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exact_decimal::fixedText(binaryValueOf(c.value), c.decimals), c.fixed) << c.value;
        EXPECT_EQ(exact_decimal::generalText(binaryValueOf(c.value), c.significant), c.general)
            << c.value;
        EXPECT_EQ(exact_decimal::shortestText(c.value), c.shortest) << c.value;
    }
}

#ifdef __cpp_lib_to_chars
// An empty format pack picks the to_chars overload for the shortest text; a chars_format with a
// precision picks the one with a set number of digits.
template <typename Number, typename... Format>
std::string toChars(Number value, Format... format) {
    char text[6000];
    // to_chars writes no terminating null, so the string is made from the range between the
    // buffer's start and the returned end.
    return {text, std::to_chars(text, text + sizeof text, value, format...).ptr};
}

double randomDouble(std::mt19937_64& random) {
    switch (random() % 3) {
        case 0: {  // any bits but NaN and infinity
            std::uint64_t bits = random();
            // An exponent field of all ones means NaN or infinity; flipping bit 62 turns 0x7FF
            // into 0x3FF, a finite value of magnitude 1 up to 2.
            if (((bits >> 52) & 0x7FF) == 0x7FF)
                bits ^= std::uint64_t{1} << 62;
            return __builtin_bit_cast(double, bits);
        }
        case 1:  // the readouts' and the data's own sizes
            // The 53 random bits convert exactly, and the scale keeps the value below 2^19.
            return std::ldexp(static_cast<double>(random() >> 11),
                              -53 + static_cast<int>(random() % 20));
        default:  // a few decimal digits, which is where ties are
            // 1 over 8, for one, is 0.125, a tie at two decimals.
            return static_cast<double>(random() % 100000) /
                   static_cast<double>(1 + random() % 1000);
    }
}

TEST(DecimalText, AgreesWithToCharsOnDoubles) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200'000; ++i) {
        const double d = randomDouble(random);
        ASSERT_EQ(exact_decimal::shortestText(d), toChars(d)) << std::hexfloat << d;
        const int decimals = static_cast<int>(random() % 8);
        ASSERT_EQ(exact_decimal::fixedText(binaryValueOf(d), decimals),
                  toChars(d, std::chars_format::fixed, decimals))
            << std::hexfloat << d;
        // 0 to 17 digits; to_chars treats a general precision of 0 as 1, and generalText has to
        // match that.
        const int significant = static_cast<int>(random() % 18);
        ASSERT_EQ(exact_decimal::generalText(binaryValueOf(d), significant),
                  toChars(d, std::chars_format::general, significant))
            << std::hexfloat << d << ' ' << significant;
    }
}

#if LDBL_MANT_DIG == 64
TEST(DecimalText, AgreesWithToCharsOnX87Values) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200'000; ++i) {
        // The readouts' values: a slider position over the wave speed, 40 over 60 minus one.
        const long double value =
            random() % 2 == 0 ? static_cast<long double>(static_cast<int>(random() % 121) - 60) /
                                    static_cast<long double>(1 + random() % 1000)
                              : static_cast<long double>(randomDouble(random)) / 3;
        // An x87 value fills ten bytes: the significand in the first eight, the sign and exponent
        // in the next two. Building Extended from these bits, not through a double, gives both
        // formatters the same number.
        const std::uint64_t significand = [&] {
            std::uint64_t s;
            std::memcpy(&s, &value, 8);
            return s;
        }();
        std::uint16_t signAndExponent;
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
        const auto binary = binaryValueOf(Extended::fromBits(signAndExponent, significand));
        ASSERT_EQ(exact_decimal::generalText(binary, 15),
                  toChars(value, std::chars_format::general, 15));
        ASSERT_EQ(exact_decimal::fixedText(binary, 2), toChars(value, std::chars_format::fixed, 2));
    }
}
#endif
#endif

}  // namespace
}  // namespace sonicle2
