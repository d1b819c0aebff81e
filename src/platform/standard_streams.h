// What both programs do first, so that files they write are never written wrong and a limit
// never kills them without a word.
#pragma once

namespace sonicle2 {

// Each of the standard descriptors 0, 1 and 2 that is closed gets /dev/null, opened for reading
// only: a file the program opens later cannot take its number (and receive what is meant for
// standard output), while a write to it still fails as it would have (EBADF). And SIGXFSZ is
// ignored, so that a write beyond the file size limit fails with EFBIG instead of ending the
// program.
void guardStandardStreams();

}  // namespace sonicle2
