#pragma once

#include <cairo.h>

#include <sys/types.h>

#include <cstdio>
#include <string>

// The file a recording is written to. Bytes go to a new file in the
// target's folder, every write is checked, and only a complete document
// takes the target's name, so a failed recording never replaces a good file
// and no reader ever sees half a PDF.
//
// The target is the file a symbolic link names, followed to the end, so the
// link stays and the file it names is replaced in its own folder. A file
// being replaced keeps its mode and, where the process may, its owner and
// group; one the process could not write in place is refused with the
// reason writing in place would give. What stands at the target is looked
// at again just before the new file takes its place, so a mode changed or a
// pipe put there meanwhile counts, and the old file's access control list
// and user attributes go to the new file with its mode. Where the file
// system offers it
// (Linux O_TMPFILE) the new file has no name at all until it is complete,
// so nothing is left behind whatever ends the process; elsewhere it is a
// hidden name of fixed length beside the target. Either way any name the
// file system accepts can be saved.
class duoAtomicFile {
  public:
    duoAtomicFile();
    ~duoAtomicFile();

    duoAtomicFile(const duoAtomicFile&) = delete;
    duoAtomicFile& operator=(const duoAtomicFile&) = delete;

    // Starts a new document for target. A failure is remembered and
    // reported by commit(); the writes that follow are dropped.
    void open(const std::string& target);

    // For cairo_pdf_surface_create_for_stream, with this object as closure.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

    // Closes the document and puts it in place. Returns false, with the
    // reason in failure(), when any step failed; the target is then left as
    // it was and nothing of the document remains.
    bool commit();
    // Drops an unfinished document, leaving the target as it was.
    void discard();

    const std::string& failure() const { return reason; }

  private:
    bool findEntry(const std::string& target);
    bool checkReplaceable();
    bool takeTargetAgain(int fd);
    bool takeAttributes(int fd);
    void copyAttributes(int fd);
    int createFile();
    bool putInPlace(int fd);
    bool linkUnder(int fd, const std::string& name);
    void fail(const std::string& why);
    void fail(int error);
    void removeTemporary();
    void closeFolder();

    std::FILE* file;
    int folder;                // the folder the document goes to (O_PATH)
    std::string entry;         // its name there, links followed
    std::string temporaryName; // a named new file in folder, if any
    bool unnamed;              // the new file is an O_TMPFILE
    bool replacing;            // entry names a file now
    mode_t mode;
    uid_t owner;
    gid_t group;
    std::string reason;
};
