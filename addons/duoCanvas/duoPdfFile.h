#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

// The file a recording is written to. Bytes go to a temporary file beside
// the target, every write is checked, and only a complete document is
// renamed over the target, so a failed recording never replaces a good file
// and no reader ever sees half a PDF.
class duoPdfFile {
  public:
    duoPdfFile();
    ~duoPdfFile();

    duoPdfFile(const duoPdfFile&) = delete;
    duoPdfFile& operator=(const duoPdfFile&) = delete;

    // Starts a new document for target. A failure is remembered and
    // reported by commit(); the writes that follow are dropped.
    void open(const std::string& target);

    // For cairo_pdf_surface_create_for_stream, with this object as closure.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    // Closes the document and puts it in place. Returns false, with the
    // reason in failure(), when any step failed; the target is then left as
    // it was and the temporary file removed.
    bool commit();
    // Drops an unfinished document, leaving the target as it was.
    void discard();

    const std::string& failure() const { return reason; }

  private:
    void fail(const std::string& why);
    void removeTemporary();

    std::FILE* file;
    std::string target;
    std::string temporaryPath;
    std::string reason;
};
