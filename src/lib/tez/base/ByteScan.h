// Finding the first byte of a kind in a text of known length, sixteen bytes
// at a step: the writers look for the bytes to escape and the white space
// to break a line at in many short texts, where a call to the C library
// costs more than the look itself.
#ifndef QLM_TEZ_BASE_BYTESCAN_H
#define QLM_TEZ_BASE_BYTESCAN_H

#include "tez/base/SmallCopy.h"

#include <cstddef>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>

// The first byte at or after p, before end, whose lane is set in the mask
// that lanes gives for the sixteen bytes at a pointer; end when there is
// none. lanes may read kReach bytes past the sixteen, which must lie before
// end or be its NUL. The last sixteen bytes or fewer are looked at in a
// copy, so nothing further is read; neutral is a byte that sets no lane,
// and it follows them in the copy.
template <int kReach, class Lanes>
inline const char* findLane(const char* p, const char* end, Lanes lanes, char neutral)
{
    while (end - p >= 16 + kReach) {
        if (unsigned mask = lanes(p))
            return p + __builtin_ctz(mask);
        p += 16;
    }
    if (p == end)
        return end;
    size_t n = static_cast<size_t>(end - p);
    if (n > 16)
        __builtin_unreachable();
    char copy[32];
    std::memset(copy, neutral, sizeof copy);
    copyBytes(copy, p, n);
    unsigned mask = lanes(copy) & ((1u << n) - 1);
    return mask ? p + __builtin_ctz(mask) : end;
}

// The first byte at or after p, before end, for which matches (bytes ->
// 0xFF in every lane that matches) is set; end when there is none; neutral
// is a byte that matches does not pick.
template <class Matches>
inline const char* findByte(const char* p, const char* end, Matches matches, char neutral)
{
    auto lanes = [matches](const char* at) {
        return static_cast<unsigned>(_mm_movemask_epi8(matches(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)))));
    };
    return findLane<0>(p, end, lanes, neutral);
}

// Lanes of bytes equal to c.
inline __m128i bytesEqual(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

// Lanes of white space: a blank, or tab to carriage return.
inline __m128i whiteSpaceBytes(__m128i bytes)
{
    __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8('\r' - '\t')), offset);
    return _mm_or_si128(control, bytesEqual(bytes, ' '));
}
#endif

// The first byte at or after p, before end, that the writers may escape (a
// double quote, "&", "<", ">", or the mark of an "&" to escape, mark), or a
// NUL; end when there is none.
inline const char* findEscapable(const char* p, const char* end, char mark)
{
#ifdef __SSE2__
    auto matches = [mark](__m128i b) {
        return _mm_or_si128(_mm_or_si128(_mm_or_si128(bytesEqual(b, '"'), bytesEqual(b, '&')),
                                         _mm_or_si128(bytesEqual(b, '<'), bytesEqual(b, '>'))),
                            _mm_or_si128(bytesEqual(b, mark), bytesEqual(b, 0)));
    };
    return findByte(p, end, matches, 'x');
#else
    while (p < end && *p && *p != '"' && *p != '&' && *p != '<' && *p != '>' && *p != mark)
        ++p;
    return p;
#endif
}

#endif
