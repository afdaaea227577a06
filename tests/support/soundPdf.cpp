#include "soundPdf.h"

#include "soundDocument.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

class ContentSink : public QPDFObjectHandle::ParserCallbacks {
  public:
    void handleObject(QPDFObjectHandle) override {}
    void handleEOF() override {}
};

// cairo 1.16 lists a group's XObject in a resource dictionary once for each
// time the group is painted, so drawing again with a popped group as source
// gives "/x9 11 0 R /x9 11 0 R". A repeated key naming the same object both
// times changes nothing for any reader; any other duplicate is a fault.
bool isRepeatedSameReference(const std::string& path, const QPDFExc& warning) {
    const std::string message = warning.getMessageDetail();
    const std::string prefix = "dictionary has duplicated key ";
    if (message.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string key = message.substr(prefix.size(), message.find(';') - prefix.size());
    const std::string bytes = fileBytes(path);
    const size_t from = static_cast<size_t>(warning.getFilePosition());
    const size_t to = bytes.find(">>", from);
    if (from > bytes.size() || to == std::string::npos)
        return false;
    const std::string body = bytes.substr(from, to - from);
    if (body.find("<<") != std::string::npos)
        return false;
    std::istringstream tokens(body);
    std::string name, object, generation, r, first;
    int seen = 0;
    while (tokens >> name >> object >> generation >> r) {
        if (r != "R")
            return false;
        if (name != key)
            continue;
        const std::string value = object + " " + generation;
        if (seen++ == 0)
            first = value;
        else if (value != first)
            return false;
    }
    return seen > 1;
}

// What `qpdf --check` looks at.
std::string qpdfFault(const std::string& path, int expectedPages) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        pdf.processFile(path.c_str());
        for (QPDFObjectHandle& obj : pdf.getAllObjects()) {
            Pl_Discard discard;
            if (obj.isStream() && !obj.pipeStreamData(&discard, 0, qpdf_dl_all))
                return path + ": a stream does not decode";
        }
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        if (pages.size() != static_cast<size_t>(expectedPages))
            return path + ": " + std::to_string(pages.size()) + " pages, not " +
                   std::to_string(expectedPages);
        for (QPDFObjectHandle& page : pages) {
            ContentSink sink;
            page.parsePageContents(&sink);
        }
        // Taking the warnings clears them, so they are taken once.
        for (const QPDFExc& warning : pdf.getWarnings())
            if (!isRepeatedSameReference(path, warning))
                return path + ": qpdf warns: " + warning.what();
    } catch (const std::exception& e) {
        return path + ": qpdf: " + e.what();
    }
    return std::string();
}

int popplerErrors = 0;
std::string firstPopplerError;

void countPopplerError(const std::string& message, void*) {
    if (popplerErrors++ == 0)
        firstPopplerError = message;
}

std::string popplerFault(const std::string& path, int expectedPages) {
    popplerErrors = 0;
    poppler::set_debug_error_function(countPopplerError, nullptr);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc || doc->pages() != expectedPages)
        return path + ": poppler cannot open it";
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    for (int index = 0; index < expectedPages; ++index) {
        std::unique_ptr<poppler::page> page(doc->create_page(index));
        if (!page)
            return path + ": poppler has no page " + std::to_string(index + 1);
        // Every operator of the page runs through the rasteriser whatever
        // part of the page is drawn, so a corner of at most 64 x 64 points
        // is enough, and keeps pages of any size or shape quick.
        const poppler::rectf box = page->page_rect();
        const int sliceW = static_cast<int>(std::min(64.0, std::fabs(box.width())));
        const int sliceH = static_cast<int>(std::min(64.0, std::fabs(box.height())));
        const poppler::image image = renderer.render_page(page.get(), 72, 72, 0, 0, sliceW, sliceH);
        if (sliceW >= 1 && sliceH >= 1 && !image.is_valid())
            return path + ": poppler does not render page " + std::to_string(index + 1);
        if (popplerErrors > 0)
            return path + ": poppler reports: " + firstPopplerError;
    }
    return std::string();
}

} // namespace

std::string pdfFault(const std::string& path, int pages) {
    const std::string fault = qpdfFault(path, pages);
    return fault.empty() ? popplerFault(path, pages) : fault;
}
