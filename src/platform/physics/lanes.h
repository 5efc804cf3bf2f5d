// Four floats handled as one (SSE on x86, NEON on ARM), through the vector
// extension GCC and Clang share: the tree walk's slab tests run on four boxes
// at once and the exact box test on three axes at once.
//
//     ks::Lanes a = ks::LoadLanes(row);          // four floats from memory
//     unsigned met = ks::MaskOf(enter <= exit);  // bit k: lane k holds
//
// LaneMin and LaneMax pick lane by lane exactly as std::min and std::max pick
// between two floats (the first on a tie), so lane code and scalar code give
// the same bits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ks
{

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

inline Lanes LoadLanes(const float* four)
{
    Lanes lanes;
    std::memcpy(&lanes, four, sizeof lanes);
    return lanes;
}

inline void StoreLanes(float* four, Lanes lanes)
{
    std::memcpy(four, &lanes, sizeof lanes);
}

inline Lanes Broadcast(float value)
{
    return Lanes{value, value, value, value};
}

inline Lanes LaneMin(Lanes a, Lanes b)
{
    return b < a ? b : a;
}

inline Lanes LaneMax(Lanes a, Lanes b)
{
    return a < b ? b : a;
}

// The correctly rounded square root of each lane, as std::sqrt gives it.
inline Lanes LaneSqrt(Lanes a)
{
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(a);
#else
    return Lanes{std::sqrt(a[0]), std::sqrt(a[1]), std::sqrt(a[2]), std::sqrt(a[3])};
#endif
}

// The least and greatest of the four lanes.
inline float LaneLow(Lanes a)
{
    Lanes pairs = LaneMin(a, __builtin_shufflevector(a, a, 2, 3, 0, 1));
    return std::min(pairs[0], pairs[1]);
}

inline float LaneHigh(Lanes a)
{
    Lanes pairs = LaneMax(a, __builtin_shufflevector(a, a, 2, 3, 0, 1));
    return std::max(pairs[0], pairs[1]);
}

// Bit k set when lane k of the comparison holds.
inline unsigned MaskOf(LaneMask lanes)
{
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Lanes>(lanes)));
#else
    return static_cast<unsigned>((lanes[0] & 1) | (lanes[1] & 2) | (lanes[2] & 4) | (lanes[3] & 8));
#endif
}

}  // namespace ks
