#pragma once

namespace kestrovel::runtime {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed. A program started with
// one of them closed (`kestrovel 2>&-`) would otherwise have the next file it opens land
// there, the X connection among them, and every message meant for standard error would be
// written into that file. Must run before anything else opens a file.
void openMissingStandardStreams();

// A write to a pipe nobody reads any more (`kestrovel |& less`, less since quit), or to a
// file past the size limit (`ulimit -f`), fails and is lost quietly, instead of ending the
// program by a signal, with a core, before it can report anything.
void ignoreSignalsOfFailedWrites();

} // namespace kestrovel::runtime
