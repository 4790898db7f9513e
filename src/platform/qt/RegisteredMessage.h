#pragma once
// Message numbers registered by name: the same name always gives the same number, so modules
// that agree on a name agree on the number without sharing a header.

#include <string_view>

// Returns the number registered for name, registering it on first use (0xC000-0xFFFF, as the
// protocol of the messages expects); 0 when the range is exhausted or the name is empty.
unsigned RegisterWindowMessage(std::string_view name);
