#include "extended_operations.h"

#include <sstream>

namespace sonicle2::testing {
namespace {

// splitmix64: small, fast and the same everywhere.
struct Stream {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

constexpr int kBias = 16383;

std::uint64_t significandOf(Stream& s) {
    std::uint64_t bits = s.next();
    switch (s.below(4)) {
        case 0:  // few significant bits: exact products and sums, and ties
            bits &= ~((std::uint64_t{1} << s.below(64)) - 1);
            break;
        case 1:  // sparse bits far apart, the pattern that double rounding gets wrong
            bits = (std::uint64_t{1} << 63) | (std::uint64_t{1} << s.below(63)) |
                   (s.below(2) != 0 ? 1 : 0);
            break;
        default:
            break;
    }
    return bits | (std::uint64_t{1} << 63);
}

Extended withField(Stream& s, int field) {
    const std::uint64_t significand = significandOf(s);
    const bool negative = s.below(2) != 0;
    if (field <= 0) {  // a subnormal or a zero
        if (s.below(8) == 0)
            return Extended::fromBits(negative ? 0x8000 : 0, 0);
        // Shifted down 1 to 63 places; one time in 64 not at all, which leaves the integer bit
        // set: the pseudo-subnormal that the x87 reads as the normal number it equals.
        const int shift = 1 + s.below(64);
        return Extended::fromBits(negative ? 0x8000 : 0,
                                  shift == 64 ? significand : significand >> shift);
    }
    return Extended::fromBits(static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)),
                              significand);
}

// Mostly the simulation's own ranges (positions, velocities, times, radii); some anywhere in the
// format, some at its smallest and largest.
Extended operand(Stream& s) {
    switch (s.below(10)) {
        case 0:
            return withField(s, s.below(0x7FFF));
        case 1:
            return withField(s, s.below(3));  // subnormals, zeros, the smallest normals
        case 2:
            return withField(s, 0x7FFE - s.below(3));  // the largest
        default:
            return withField(s, kBias - 30 + s.below(60));
    }
}

// A second operand related to the first: a few ulps away (cancellation), or its exponent 60 to
// 130 below it (the bits that rounding must see), or unrelated.
Extended partner(Stream& s, Extended a) {
    const int field = a.signAndExponent() & 0x7FFF;
    switch (s.below(4)) {
        case 0: {
            const std::uint64_t significand =
                a.significand() + static_cast<std::uint64_t>(s.below(5)) - 2;
            return Extended::fromBits(
                static_cast<std::uint16_t>(a.signAndExponent() ^ (s.below(2) << 15)),
                significand | (field != 0 ? std::uint64_t{1} << 63 : 0));
        }
        case 1: {
            const int lower = field - 60 - s.below(71);
            return lower > 0 ? withField(s, lower) : withField(s, 1);
        }
        default:
            return operand(s);
    }
}

// Operands whose integer part fits in 63 bits, for the conversions to integers.
Extended integerSized(Stream& s) {
    return withField(s, kBias - 3 + s.below(66));
}

ResultBits bitsOf(Extended x) {
    if (x.isNaN())
        return {0x7FFF, 0xC000000000000000ull};
    return {x.signAndExponent(), x.significand()};
}

}  // namespace

std::vector<OperationInput> operationInputs(OperationKind kind, int block) {
    Stream s{static_cast<std::uint64_t>(kind) * 1000 + static_cast<std::uint64_t>(block) + 1};
    std::vector<OperationInput> inputs(kOperationsPerBlock);
    for (OperationInput& in : inputs) {
        switch (kind) {
            case OperationKind::Nearest:
            case OperationKind::Truncated:
                in.a = integerSized(s);
                break;
            default:
                in.a = operand(s);
                in.b = partner(s, in.a);
                break;
        }
        in.raw = s.next();
        if (kind == OperationKind::FromInt64)
            in.raw >>= s.below(64);
    }
    return inputs;
}

ResultBits softwareResult(OperationKind kind, const OperationInput& in) {
    switch (kind) {
        case OperationKind::Add:
            return bitsOf(in.a + in.b);
        case OperationKind::Subtract:
            return bitsOf(in.a - in.b);
        case OperationKind::Multiply:
            return bitsOf(in.a * in.b);
        case OperationKind::Divide:
            return bitsOf(in.a / in.b);
        case OperationKind::FromDouble:
            return bitsOf(Extended(__builtin_bit_cast(double, in.raw)));
        case OperationKind::ToDouble: {
            const double d = static_cast<double>(in.a);
            return {0, d != d ? 0x7FF8000000000000ull : __builtin_bit_cast(std::uint64_t, d)};
        }
        case OperationKind::FromInt64:
            return bitsOf(Extended(static_cast<std::int64_t>(in.raw)));
        case OperationKind::Nearest:
            return {0, static_cast<std::uint64_t>(nearestInt64(in.a))};
        case OperationKind::Truncated:
            return {0, static_cast<std::uint64_t>(truncatedInt64(in.a))};
        case OperationKind::Compare:
            return {0, (in.a < in.b ? 1u : 0u) | (in.a == in.b ? 2u : 0u) |
                           (in.a > in.b ? 4u : 0u) | (in.a <= in.b ? 8u : 0u) |
                           (in.a != in.b ? 16u : 0u)};
    }
    return {};
}

std::uint64_t blockHash(const std::vector<ResultBits>& results) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto mix = [&](std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (word >> (8 * i)) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    };
    for (const ResultBits& r : results) {
        mix(r.high);
        mix(r.low);
    }
    return hash;
}

std::uint64_t recordedHash(const std::string& fileText, const std::string& kind, int block) {
    std::istringstream lines(fileText);
    std::string name;
    int number = 0;
    std::string hash;
    while (lines >> name >> number >> hash) {
        if (name == kind && number == block)
            return std::stoull(hash, nullptr, 16);
    }
    return 0;
}

}  // namespace sonicle2::testing
