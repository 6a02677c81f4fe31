// The call shapes of native library functions: every call is a direct call through a function
// pointer of a fixed C prototype. Up to four arguments, each a double or a text pointer, give
// 31 argument shapes, each with a double or a text result (62 in all); five to sixteen
// arguments are all doubles. The shapes are instantiated from templates, one per prototype.
// On x86-64 the cdecl and stdcall conventions are one and the same.
#pragma once

#include <cstddef>
#include <utility>

constexpr int NATIVE_MAX_MIXED_ARGUMENTS = 4;
constexpr int NATIVE_MAX_ARGUMENTS = 16;

// The argument slots of one call: per argument its double and its text pointer.
struct SNativeArgs {
    int count;
    const int* isString;
    const double* reals;
    const char* const* texts;
};

// Calls fn with the first argument slots chosen so far in a, then the rest by their types.
template <typename R, typename... A>
R NativeCall_Mixed(void* fn, const SNativeArgs& s, A... a)
{
    constexpr int k = (int)sizeof...(A);
    if constexpr (k < NATIVE_MAX_MIXED_ARGUMENTS) {
        if (k < s.count)
            return s.isString[k] ? NativeCall_Mixed<R>(fn, s, a..., s.texts[k])
                                 : NativeCall_Mixed<R>(fn, s, a..., s.reals[k]);
    }
    return reinterpret_cast<R (*)(A...)>(fn)(a...);
}

template <std::size_t>
using NativeDouble = double;

template <typename R, std::size_t... I>
R NativeCall_RealsN(void* fn, const double* r, std::index_sequence<I...>)
{
    return reinterpret_cast<R (*)(NativeDouble<I>...)>(fn)(r[I]...);
}

// All-real calls of 5 to 16 arguments; any other count calls nothing and gives R().
template <typename R, std::size_t... N>
R NativeCall_RealsTable(void* fn, const SNativeArgs& s, std::index_sequence<N...>)
{
    R result{};
    ((s.count == (int)N + 5 ? (void)(result = NativeCall_RealsN<R>(fn, s.reals, std::make_index_sequence<N + 5>()))
                            : (void)0),
     ...);
    return result;
}

template <typename R>
R NativeCall_Reals(void* fn, const SNativeArgs& s)
{
    return NativeCall_RealsTable<R>(fn, s, std::make_index_sequence<NATIVE_MAX_ARGUMENTS - 4>());
}
