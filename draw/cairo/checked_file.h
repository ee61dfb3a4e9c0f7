#pragma once

#include <cstddef>
#include <string>

// A file that the picture writers fill through checked writes. The first failure is kept with
// its errno and every later write is refused, so that a writer that drops the result of one
// call still cannot end with a file that is cut short and a report of success: cairo 1.16's PDF
// surface, for one, forgets a failed write of the part it writes last (the fonts, the cross
// reference table, the trailer).
// Bytes are gathered in a buffer, so that the many small writes of cairo cost few system calls.
class CheckedFile {
 public:
  // Creates or truncates path for writing, as fopen(path, "wb") does. On failure is_open() is
  // false and error() is the errno of the open.
  explicit CheckedFile(const std::string& path);
  // Closes the file if Close was not called; a failure is then lost.
  ~CheckedFile();
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // False once anything failed: the open, a write, or the close.
  bool ok() const { return error_ == 0; }
  // The errno of the first failure, 0 while there is none.
  int error() const { return error_; }

  // Appends size bytes; false when they were not (or an earlier write was not) written.
  bool Write(const void* data, std::size_t size);
  // Writes what is still buffered and closes the file, checking both; true when every byte
  // reached the file. The file is closed afterwards in any case; false for a file that is
  // not open (or closed already).
  bool Close();

 private:
  bool WriteThrough(const char* data, std::size_t size);
  bool Flush();

  int fd_ = -1;
  int error_ = 0;
  std::string buffer_;
};
