#pragma once
// toml++ as this tool builds it, from its headers alone.
//
// The parser states as an internal assertion that a table header's key
// starts with a key character; for input such as "[)" it does not, and
// the assertion stops the program (a debug build), or becomes an
// assumption the optimiser may build on (a release build). The parser
// checks the same thing itself right after and reports it as a parse
// error, so its assertions are switched off, and NDEBUG is held back
// while the headers are read, so that no assertion turns into an
// assumption either.

#ifdef NDEBUG
#define ETACS_DEFS_RESTORE_NDEBUG
#undef NDEBUG
#endif

#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#ifdef ETACS_DEFS_RESTORE_NDEBUG
#define NDEBUG
#undef ETACS_DEFS_RESTORE_NDEBUG
#endif
