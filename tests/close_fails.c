/* Preloaded into a child interpreter by the tests (LD_PRELOAD): close() of
 * a file whose path holds the text of KESTRIX_TEST_CLOSE_FAILS closes it and
 * then reports EIO, as a disk that reports a write-back error at the close
 * does.  Every other close is the system's own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int names_the_failing_file(int fd) {
  const char* part = getenv("KESTRIX_TEST_CLOSE_FAILS");
  if (part == NULL || *part == '\0') return 0;
  char link[64];
  char target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 0;
  target[n] = '\0';
  return strstr(target, part) != NULL;
}

int close(int fd) {
  static int (*system_close)(int) = NULL;
  if (system_close == NULL) system_close = (int (*)(int))dlsym(RTLD_NEXT, "close");
  const int fails = names_the_failing_file(fd);
  const int done = system_close(fd);
  if (done != 0 || !fails) return done;
  errno = EIO;
  return -1;
}
