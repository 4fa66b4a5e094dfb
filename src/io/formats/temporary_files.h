// The temporary files being written at this moment, known to a signal handler: a run ended by
// SIGINT, SIGTERM or SIGHUP removes them instead of leaving hidden files beside the results.
#pragma once

namespace tevra {

// Notes a temporary file that is about to be created; returns its slot, or −1 when every slot
// is taken or the name is too long (the file is then only removed the ordinary way).
int RegisterTemporaryFile(const char* path);
// Forgets the slot once the file was renamed into place or removed.
void ForgetTemporaryFile(int slot);

// Installs the handlers: on the signal each noted file is unlinked, then the signal is raised
// again with its default action, so the program ends with the usual status for it. A signal
// that is ignored (as under nohup) stays ignored.
void RemoveTemporaryFilesOnSignals();

}  // namespace tevra
