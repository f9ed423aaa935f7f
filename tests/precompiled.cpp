// The translation unit that the tests' precompiled headers are built for; it holds nothing.
