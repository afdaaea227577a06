/*
 * Holds back the start of a streamed SVG document until its root tag is complete, rewrites the
 * tag's width and height, then lets later bytes through unchanged. start() has to come before the
 * first write, as it supplies the target and empties the buffer. The write callback calls finish()
 * itself once the tag ends; a closing finish() only sends bytes if that never happened.
 */
#include "duoSvgSize.h"

#include "duoAtomicFile.h"

namespace {

// The value of attribute name in the element text, replaced by value.
void replaceAttribute(std::string& element, const std::string& name, const std::string& value) {
    // The leading space keeps width from matching inside stroke-width="2".
    const std::string key = " " + name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos)
        return;
    const size_t from = at + key.size();
    const size_t to = element.find('"', from);
    if (to != std::string::npos)
        element.replace(from, to - from, value);
}

} // namespace

duoSvgSize::duoSvgSize() : file(nullptr), passing(true) {}

void duoSvgSize::start(duoAtomicFile& target, const std::string& w, const std::string& h) {
    file = &target;
    width = w;
    height = h;
    head.clear();
    passing = false;
}

cairo_status_t duoSvgSize::passOn(const std::string& bytes) {
    return duoAtomicFile::write(file, reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<unsigned int>(bytes.size()));
}

cairo_status_t duoSvgSize::write(void* closure, const unsigned char* data, unsigned int length) {
    duoSvgSize* self = static_cast<duoSvgSize*>(closure);
    if (self->passing)
        return duoAtomicFile::write(self->file, data, length);
    self->head.append(reinterpret_cast<const char*>(data), length);
    // Searches everything held so far, so a tag split between writes, "<s" then "vg", is still
    // found.
    const size_t root = self->head.find("<svg");
    const size_t end = root == std::string::npos ? root : self->head.find('>', root);
    if (end == std::string::npos)
        return CAIRO_STATUS_SUCCESS;
    std::string element = self->head.substr(root, end - root);
    replaceAttribute(element, "width", self->width);
    replaceAttribute(element, "height", self->height);
    self->head.replace(root, end - root, element);
    return self->finish();
}

cairo_status_t duoSvgSize::finish() {
    if (passing)
        return CAIRO_STATUS_SUCCESS;
    // Set before sending, so a second finish() sends nothing twice.
    passing = true;
    const cairo_status_t status = passOn(head);
    head.clear();
    return status;
}
