#pragma once
// VT_FOR_EACH(macro, a, b, c) expands macro(a) macro(b) macro(c); up to 256 arguments.
// The recursion is deferred through VT_EVAL so no compiler limit on macro nesting is hit.

#define VT_EXPAND(...) __VA_ARGS__
#define VT_EVAL(...) VT_EVAL4(VT_EVAL4(VT_EVAL4(VT_EVAL4(__VA_ARGS__))))
#define VT_EVAL4(...) VT_EVAL3(VT_EVAL3(VT_EVAL3(VT_EVAL3(__VA_ARGS__))))
#define VT_EVAL3(...) VT_EVAL2(VT_EVAL2(VT_EVAL2(VT_EVAL2(__VA_ARGS__))))
#define VT_EVAL2(...) VT_EVAL1(VT_EVAL1(VT_EVAL1(VT_EVAL1(__VA_ARGS__))))
#define VT_EVAL1(...) __VA_ARGS__

#define VT_EMPTY()
#define VT_DEFER(id) id VT_EMPTY()
#define VT_FOR_EACH_AGAIN() VT_FOR_EACH_HELPER

#define VT_FOR_EACH(macro, ...) __VA_OPT__(VT_EVAL(VT_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define VT_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(VT_DEFER(VT_FOR_EACH_AGAIN)()(macro, __VA_ARGS__))
