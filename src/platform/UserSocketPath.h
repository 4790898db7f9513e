#pragma once
// Where the program listens for its companions: a socket in the user's runtime folder, or,
// where there is none, in a private folder of the temporary folder that only the user may enter
// (created 0700; refused when someone else owns it or others may enter it, since anyone could
// otherwise put a socket of their own in our place).

#include <string>

struct UserSocketPath {
    std::string path;   // empty when no safe folder exists
    std::string error;  // why, for the user

    static UserSocketPath For(const std::string& name);
};
