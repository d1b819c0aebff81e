// Extended against the x87: on x86, operation by operation against the processor's own long
// double, and everywhere against hashes of the x87's results recorded on x86.
#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "extended_operations.h"

namespace sonicle2 {
namespace {

using testing::blockHash;
using testing::Implementation;
using testing::kBlocksPerKind;
using testing::kOperationKinds;
using testing::OperationInput;
using testing::OperationKind;
using testing::ResultBits;

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string recordedHashes() {
    std::ifstream file(SONICLE2_NUMERIC_FIXTURES "/extended_hashes.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The hash covers the tested implementation's results, not the reference's. Without a reference,
// mismatches stays 0 and only the hash can tell a difference.
struct BlockCheck {
    std::uint64_t hash = 0;
    long mismatches = 0;  // against the reference, where there is one
};

// Runs one block through an implementation, and through a reference implementation when given.
BlockCheck checkBlock(OperationKind kind, int block, const Implementation& implementation,
                      const Implementation& reference) {
    // The inputs depend on nothing but kind and block, so separate calls for the same block, with
    // different implementations, give hashes that can be compared.
    const std::vector<OperationInput> inputs = testing::operationInputs(kind, block);
    std::vector<ResultBits> results;
    results.reserve(inputs.size());
    BlockCheck check;
    for (const OperationInput& in : inputs) {
        results.push_back(implementation(kind, in));
        // An empty reference ends the condition early. Otherwise every mismatch is counted but
        // just the first three are printed, since a broken operation could differ on much of a
        // million inputs.
        if (reference && !(reference(kind, in) == results.back()) && ++check.mismatches <= 3)
            ADD_FAILURE() << "operation " << static_cast<int>(kind) << " of block " << block
                          << " differs: " << std::hex << in.a.signAndExponent() << ':'
                          << in.a.significand() << ", " << in.b.signAndExponent() << ':'
                          << in.b.significand();
    }
    check.hash = blockHash(results);
    return check;
}

#if LDBL_MANT_DIG == 64
// Copies the bits instead of converting the value, so unusual encodings, such as a subnormal field
// with the integer bit set, reach the processor unchanged. Starting from 0 gives the bytes past
// the tenth a value too.
long double nativeOf(Extended x) {
    long double value = 0;
    const std::uint64_t significand = x.significand();
    const std::uint16_t signAndExponent = x.signAndExponent();
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

// Only a NaN differs from itself. All NaNs become the one pattern that softwareResult also uses,
// so their signs and payloads affect neither the comparison nor the hash.
ResultBits bitsOfNative(long double x) {
    if (x != x)
        return {0x7FFF, 0xC000000000000000ull};
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return {signAndExponent, significand};
}

// The processor's own results for the same operations.
ResultBits x87Result(OperationKind kind, const OperationInput& in) {
    const long double a = nativeOf(in.a);
    const long double b = nativeOf(in.b);
    switch (kind) {
        case OperationKind::Add:
            return bitsOfNative(a + b);
        case OperationKind::Subtract:
            return bitsOfNative(a - b);
        case OperationKind::Multiply:
            return bitsOfNative(a * b);
        case OperationKind::Divide:
            return bitsOfNative(a / b);
        case OperationKind::FromDouble:
            return bitsOfNative(static_cast<long double>(__builtin_bit_cast(double, in.raw)));
        case OperationKind::ToDouble: {
            // The result goes in the low word with the high word 0, and a NaN becomes one fixed
            // pattern; softwareResult must lay it out the same way or the hashes part.
            const double d = static_cast<double>(a);
            return {0, d != d ? 0x7FF8000000000000ull : __builtin_bit_cast(std::uint64_t, d)};
        }
        case OperationKind::FromInt64:
            return bitsOfNative(static_cast<long double>(static_cast<std::int64_t>(in.raw)));
        case OperationKind::Nearest:
            // llrint follows the current rounding mode, by default to nearest with ties to even,
            // while the cast below drops the fraction.
            return {0, static_cast<std::uint64_t>(std::llrint(a))};
        case OperationKind::Truncated:
            return {0, static_cast<std::uint64_t>(static_cast<std::int64_t>(a))};
        case OperationKind::Compare:
            // One bit for each comparison, so that they are checked against each other too: less
            // gives 1 + 8 + 16 = 25, equal 2 + 8 = 10, greater 4 + 16 = 20, and an unordered pair
            // would give 16 alone.
            return {0, (a < b ? 1u : 0u) | (a == b ? 2u : 0u) | (a > b ? 4u : 0u) |
                           (a <= b ? 8u : 0u) | (a != b ? 16u : 0u)};
    }
    return {};
}
#endif

TEST(Extended, EveryOperationGivesTheX87sResult) {
    const std::string recorded = recordedHashes();
    // This comes before any recording, so a recording run also needs a file that is not empty.
    ASSERT_FALSE(recorded.empty()) << "no recorded hashes";
    // Stays empty where long double is not the x87's; there the recorded hashes are the only
    // check.
    Implementation reference;
#if LDBL_MANT_DIG == 64
    reference = x87Result;
    // SONICLE2_RECORD_EXTENDED_HASHES=1 prints the x87's own hashes, to be kept as the fixture.
    const bool record = std::getenv("SONICLE2_RECORD_EXTENDED_HASHES") != nullptr;
#endif
    for (const auto& info : kOperationKinds) {
        for (int block = 0; block < kBlocksPerKind; ++block) {
#if LDBL_MANT_DIG == 64
            if (record) {
                // The empty reference makes this a pure hashing pass. Each printed line has the
                // name, block and hexadecimal hash that recordedHash reads back.
                const BlockCheck x87 = checkBlock(info.kind, block, x87Result, {});
                std::printf("%s %d %016llx\n", info.name, block,
                            static_cast<unsigned long long>(x87.hash));
            }
#endif
            const BlockCheck check =
                checkBlock(info.kind, block, testing::softwareResult, reference);
            EXPECT_EQ(check.mismatches, 0) << info.name << " block " << block;
            // A block with no recorded line yields 0 here, so a missing entry shows up as a
            // failure.
            EXPECT_EQ(check.hash, testing::recordedHash(recorded, info.name, block))
                << info.name << " block " << block;
        }
    }
}

// The same check fails for arithmetic that rounds elsewhere than at 64 bits: a plain double, and
// binary128 (aarch64's and WebAssembly's long double) rounded once more to 64 bits.
TEST(Extended, TheCheckFailsForDoubleAndForBinary128) {
    const std::string recorded = recordedHashes();
    const std::uint64_t expected = testing::recordedHash(recorded, "add", 0);
    // Both operands and their sum are rounded to 53 bits, and a single differing result is enough
    // to change the block's hash.
    const Implementation viaDouble = [](OperationKind, const OperationInput& in) {
        const Extended sum(static_cast<double>(in.a) + static_cast<double>(in.b));
        return ResultBits{sum.signAndExponent(), sum.significand()};
    };
    EXPECT_NE(checkBlock(OperationKind::Add, 0, viaDouble, {}).hash, expected);
#if LDBL_MANT_DIG == 64 && defined(__SIZEOF_FLOAT128__)
    // Rounding twice can lose the bit that decides: 1 + 2^-64 + 2^-127 becomes 1 + 2^-64 in
    // binary128's 113 bits, then ties down to 1, where a single rounding gives 1 + 2^-63.
    const Implementation viaBinary128 = [](OperationKind, const OperationInput& in) {
        const __float128 sum = static_cast<__float128>(nativeOf(in.a)) + nativeOf(in.b);
        return bitsOfNative(static_cast<long double>(sum));
    };
    EXPECT_NE(checkBlock(OperationKind::Add, 0, viaBinary128, {}).hash, expected);
#endif
}

// A few of the cases by name, so that a failure says which rule broke.
TEST(Extended, NamedCases) {
    // Compares encodings, because == takes +0 and -0 as equal.
    const auto bits = [](Extended x) {
        return std::make_pair(x.signAndExponent(), x.significand());
    };
    const Extended one = 1;
    const Extended ulpBelowHalf = Extended::fromBits(16383 - 64, 0x8000000000000000ull);  // 2^-64
    // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: the even one, 1, wins.
    EXPECT_EQ(bits(one + ulpBelowHalf), bits(one));
    // A little more than the tie rounds up.
    const Extended aboveHalf = Extended::fromBits(16383 - 64, 0x8000000000000001ull);
    EXPECT_EQ(bits(one + aboveHalf), bits(Extended::fromBits(16383, 0x8000000000000001ull)));
    // 1/3 rounds up to 0xAAAAAAAAAAAAAAAB times 2^-65; three times that is 1 + 2^-65, which rounds
    // back to 1.
    EXPECT_EQ(bits(Extended(1) / 3 * 3), bits(one));
    EXPECT_EQ(static_cast<double>(Extended(0.1) * 5), 0.5);
    EXPECT_GT(Extended(0.1) * 5, Extended(0.5));
    EXPECT_EQ(nearestInt64(Extended(2.5)), 2);
    EXPECT_EQ(nearestInt64(Extended(-3.5)), -4);
    EXPECT_EQ(truncatedInt64(Extended(-3.99)), -3);
    EXPECT_EQ(Extended(0.0), Extended(-0.0));
    EXPECT_TRUE((Extended(0) / 0).isNaN());
    EXPECT_FALSE(Extended(0) / 0 == Extended(0) / 0);
    const Extended largest = Extended::fromBits(0x7FFE, ~0ull);
    // Overflow gives infinity: the top exponent field with just the integer bit set.
    EXPECT_EQ(bits(largest * 2), bits(Extended::fromBits(0x7FFF, 0x8000000000000000ull)));
    const Extended smallest = Extended::fromBits(0, 1);
    EXPECT_EQ(bits(smallest / 2), bits(Extended(0)));  // a tie with 0, which is even
    // Three units halved are 1.5, a tie between 1 and 2 that goes to the even 2.
    EXPECT_EQ(bits(smallest * 3 / 2), bits(Extended::fromBits(0, 2)));
}

// The edges of the quick forms for ordinary numbers: operands 63 places apart (the most they
// line up), a carry out of the top, exact cancellation, zeros with their signs, and results that
// leave the normal range and go to the full forms.
TEST(Extended, EdgesOfTheOrdinaryCase) {
    const auto x = [](int field, std::uint64_t significand) {
        return Extended::fromBits(static_cast<std::uint16_t>(field), significand);
    };
    // The integer bit, which x87 numbers store explicitly and normal ones have set.
    constexpr std::uint64_t kTop = 0x8000000000000000ull;
    const Extended minusZero = Extended(-0.0);
    struct Case {
        const char* what;
        Extended result;
        Extended expected;
    };
    // In the second row the sum is 2 + 2^-64. Numbers just above 2 lie 2^-62 apart, so it comes
    // down to 2 and the field moves up to 16384. Fields 0 and 1 share one scale, which is why half
    // the smallest normal number is 0x4000000000000000 in field 0.
    const Case cases[] = {
        {"1 + 1.5 ulp, a tie, goes to the even 1 + 2 ulp",
         x(16383, kTop) + x(16383 - 63, 0xC000000000000000ull), x(16383, kTop | 2)},
        {"(2 - ulp) + 1.5 ulp carries and ties to 2",
         x(16383, ~0ull) + x(16383 - 63, 0xC000000000000000ull), x(16384, kTop)},
        {"x - x is +0", Extended(0.1) - Extended(0.1), Extended(0.0)},
        {"-x + x is +0", -Extended(0.1) + Extended(0.1), Extended(0.0)},
        {"a difference below the normal range", x(1, 0xC000000000000000ull) - x(1, kTop),
         x(0, 0x4000000000000000ull)},
        {"a product below the normal range", x(1, kTop) * Extended(0.5),
         x(0, 0x4000000000000000ull)},
        {"-0 + -0 is -0", minusZero + minusZero, minusZero},
        {"-0 - +0 is -0", minusZero - Extended(0.0), minusZero},
        {"+0 - +0 is +0", Extended(0.0) - Extended(0.0), Extended(0.0)},
        {"-0 + +0 is +0", minusZero + Extended(0.0), Extended(0.0)},
        {"0 - x is -x", Extended(0.0) - Extended(3.0), Extended(-3.0)},
        {"x - 0 is x", Extended(-3.0) - Extended(0.0), Extended(-3.0)},
        {"0 * -5 is -0", Extended(0.0) * Extended(-5.0), minusZero},
    };
    for (const Case& c : cases) {
        // Sign and significand are checked apart from ==, which would let a zero of the wrong sign
        // pass.
        EXPECT_EQ(c.result.signAndExponent(), c.expected.signAndExponent()) << c.what;
        EXPECT_EQ(c.result.significand(), c.expected.significand()) << c.what;
    }
    EXPECT_LT(minusZero, Extended(1e-300));
    EXPECT_LT(Extended(-1.0), minusZero);
    // Between negative numbers the larger magnitude is the smaller value.
    EXPECT_LT(Extended(-1.0), Extended(-0.5));
    EXPECT_LT(x(0, 1), x(1, kTop));  // the largest subnormal below the smallest normal number
    EXPECT_EQ(static_cast<double>(minusZero), 0.0);
    // The line above holds for either zero, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(static_cast<double>(minusZero)));
    EXPECT_EQ(truncatedInt64(Extended(-0.75)), 0);
    EXPECT_EQ(nearestInt64(Extended(0.5)), 0);
    EXPECT_EQ(nearestInt64(Extended(-0.75)), -1);
    // At 2^51 doubles are 1/2 apart, so these ties are exact: the first goes down to the even
    // 2^51, the second away from zero to the even neighbour.
    EXPECT_EQ(nearestInt64(Extended(2251799813685248.5)), 2251799813685248);  // 2^51 + 1/2
    EXPECT_EQ(nearestInt64(Extended(-2251799813685249.5)), -2251799813685250);
}

}  // namespace
}  // namespace sonicle2
