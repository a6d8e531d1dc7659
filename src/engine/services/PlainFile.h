#pragma once
// Opening a file that a path from outside names (a log, a configuration file) so that what sits
// there cannot trick the game: opened without blocking, so that a FIFO or a device in its place
// never hangs it, and used only when it is a plain file.

#include <string>

namespace Engine {

// `flags` as for open(2); O_NONBLOCK and O_CLOEXEC are added, and O_NONBLOCK is taken off again
// once the file is known to be plain. The descriptor (the caller closes it), or -1 with the
// reason in `why`: the system's, "it is a symbolic link, which is not followed" (with
// O_NOFOLLOW), "it is a folder" or "it is not a regular file".
int OpenPlainFile(const std::string& path, int flags, std::string& why, int mode = 0666);

}  // namespace Engine
