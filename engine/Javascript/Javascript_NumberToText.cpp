// Number to text: the digits come from the standard library's shortest (or fixed-precision)
// correctly rounded conversion; the layout is the runtime's own.
#include "engine/Javascript/Javascript_NumberToText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Appends to a bounded buffer, always leaving room for the terminating zero.
struct TextWriter {
    char* at;
    char* limit;  // the last byte, kept for the terminator

    bool Put(char c)
    {
        if (at >= limit)
            return false;
        *at++ = c;
        return true;
    }
    bool Put(const char* text, size_t n)
    {
        if (size_t(limit - at) < n)
            return false;
        std::memcpy(at, text, n);
        at += n;
        return true;
    }
    bool Zeros(long n)
    {
        for (; n > 0; --n)
            if (!Put('0'))
                return false;
        return true;
    }
};

// The decimal digits d1..dk of |x| (no trailing zeros) and the position n of the decimal point:
// |x| = 0.d1..dk × 10^n. The digits live in the caller's scratch block (precision + 32 bytes).
struct DecimalDigits {
    const char* digits;
    int count;
    int point;
};

DecimalDigits Digits(double x, int precision, char* scratch, size_t scratchSize)
{
    // "d.ddde±xx", compacted in place to "dddd".
    char* const last = scratch + scratchSize;
    const std::to_chars_result r = precision > 0
        ? std::to_chars(scratch, last, std::fabs(x), std::chars_format::scientific, precision - 1)
        : std::to_chars(scratch, last, std::fabs(x), std::chars_format::scientific);
    DecimalDigits out = {scratch, 0, 1};
    const char* p = scratch;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            scratch[out.count++] = *p;
    if (p < r.ptr) {
        const bool negative = p + 1 < r.ptr && p[1] == '-';
        int exponent = 0;
        for (const char* e = p + 2; e < r.ptr; ++e)
            exponent = exponent * 10 + (*e - '0');
        out.point += negative ? -exponent : exponent;
    }
    while (out.count > 1 && scratch[out.count - 1] == '0')
        --out.count;
    return out;
}

} // namespace

char* JS_NumberToText(char* buffer, const double* value, int digits, size_t size)
{
    if (digits < 0)
        digits = 0;
    if (size < size_t(digits) + 10)
        return nullptr;
    const double x = *value;
    TextWriter out = {buffer, buffer + size - 1};
    if (!std::isfinite(x)) {
        if (size <= 9)
            return nullptr;
        if (std::isnan(x))
            out.Put("NaN", 3);
        else {
            if (std::signbit(x))
                out.Put('-');
            out.Put("Infinity", 8);
        }
        *out.at = '\0';
        return out.at;
    }
    if (x == 0) {
        if (std::signbit(x))
            out.Put('-');
        out.Put('0');
        *out.at = '\0';
        return out.at;
    }

    // The shortest form needs at most 17 digits; fixed precision asks for its own.
    char small[64];
    std::string large;
    char* scratch = small;
    size_t scratchSize = sizeof small;
    if (size_t(digits) + 32 > scratchSize) {
        large.resize(size_t(digits) + 32);
        scratch = large.data();
        scratchSize = large.size();
    }
    const DecimalDigits d = Digits(x, digits, scratch, scratchSize);
    const int k = d.count, n = d.point;
    if (size < size_t(k) + 6)
        return nullptr;
    if (x < 0)
        out.Put('-');
    bool fits;
    if (n < -5 || n > k + 20) {
        // Exponent form; the threshold follows the digit count (1.5e21 stays plain).
        fits = out.Put(d.digits[0]) && (k == 1 || (out.Put('.') && out.Put(d.digits + 1, size_t(k - 1))));
        char exponent[16];
        const std::to_chars_result r = std::to_chars(exponent, exponent + sizeof exponent, std::abs(n - 1));
        fits = fits && out.Put('e') && out.Put(n >= 1 ? '+' : '-') && out.Put(exponent, size_t(r.ptr - exponent));
    } else if (n <= 0) {
        fits = out.Put("0.", 2) && out.Zeros(-n) && out.Put(d.digits, size_t(k));
    } else if (n < k) {
        fits = out.Put(d.digits, size_t(n)) && out.Put('.') && out.Put(d.digits + n, size_t(k - n));
    } else {
        fits = out.Put(d.digits, size_t(k)) && out.Zeros(n - k);
    }
    if (!fits)
        return nullptr;
    *out.at = '\0';
    return out.at;
}
