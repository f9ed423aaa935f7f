// Strings need nothing here: `std::string` and `std::wstring` are primitive values that every
// archive format writes itself. The header exists so that each supported standard header has
// its counterpart.
#pragma once

#include <string>
