#pragma once
// Whether the process at the other end of a connected local socket runs as this user: the
// per-user sockets take nobody else, whatever the file's permissions say.

#include <QtGlobal>

bool PeerIsThisUser(qintptr socketDescriptor);
