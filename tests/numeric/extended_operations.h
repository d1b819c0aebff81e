// The operation tables that prove Extended against the x87: a repeatable stream of operands for
// each kind of operation, the result of each operation as bits, and a hash of every block of
// results, so that a target without an x87 can compare its results with the x87's recorded ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/extended.h"

namespace sonicle2::testing {

enum class OperationKind {
    Add,
    Subtract,
    Multiply,
    Divide,
    FromDouble,
    ToDouble,
    FromInt64,
    Nearest,
    Truncated,
    Compare
};

struct OperationKindInfo {
    OperationKind kind;
    const char* name;
};

inline constexpr OperationKindInfo kOperationKinds[] = {
    {OperationKind::Add, "add"},
    {OperationKind::Subtract, "subtract"},
    {OperationKind::Multiply, "multiply"},
    {OperationKind::Divide, "divide"},
    {OperationKind::FromDouble, "from_double"},
    {OperationKind::ToDouble, "to_double"},
    {OperationKind::FromInt64, "from_int64"},
    {OperationKind::Nearest, "nearest_int64"},
    {OperationKind::Truncated, "truncated_int64"},
    {OperationKind::Compare, "compare"},
};

inline constexpr int kOperationsPerBlock = 1'000'000;
inline constexpr int kBlocksPerKind = 10;

// One operation's inputs: two operands as x87 bits, and the raw 64 bits the conversions start from.
struct OperationInput {
    Extended a;
    Extended b;
    std::uint64_t raw;
};

// The inputs of block `block` of a kind: the same on every target.
std::vector<OperationInput> operationInputs(OperationKind kind, int block);

// What one implementation of the operations returns, as 128 bits: the result's x87 bits (or a
// double's, an integer's, or the comparison's outcome). Every NaN counts as one value.
struct ResultBits {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const ResultBits&) const = default;
};

// An implementation of the operations, given the kind and one input.
using Implementation = std::function<ResultBits(OperationKind, const OperationInput&)>;

ResultBits softwareResult(OperationKind kind, const OperationInput& in);

// FNV-1a over the results of a block.
std::uint64_t blockHash(const std::vector<ResultBits>& results);

// Reads "kind block hash" lines; the hash of (kind, block), or 0 when it is not recorded.
std::uint64_t recordedHash(const std::string& fileText, const std::string& kind, int block);

}  // namespace sonicle2::testing
