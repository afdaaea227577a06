/*
 * Reads what a file declares about itself into a plain struct, with failures given as text in its
 * error field. SVG goes through a full libxml2 parse, so damage anywhere in the file is reported
 * before the root's name, namespace and attributes are copied out. PostScript is read line by line
 * and only as far as the end of its header comments. Test ok() before relying on the values.
 */
#include "documentHeader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <memory>

namespace {

std::string attribute(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr)
        return std::string();
    // xmlGetProp returns a copy that the caller must free, so the text goes into a string first.
    // An attribute written as empty comes back the same as an absent one.
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

struct FreeContext {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
struct FreeDocument {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// The value of a header comment line "KEY VALUE", when line is one.
bool headerValue(const std::string& line, const std::string& key, std::string& value) {
    // A line shorter than key compares unequal, and value is then left alone. With the key
    // "%%Pages: ", the line "%%Pages: 3" gives "3".
    if (line.compare(0, key.size(), key) != 0)
        return false;
    value = line.substr(key.size());
    return true;
}

} // namespace

SvgRoot readSvgRoot(const std::string& path) {
    SvgRoot root;
    std::unique_ptr<xmlParserCtxt, FreeContext> context(xmlNewParserCtxt());
    if (!context) {
        root.error = "libxml2 could not make a parser";
        return root;
    }
    // The file is the whole document: nothing fetched, nothing printed.
    std::unique_ptr<xmlDoc, FreeDocument> doc(
        xmlCtxtReadFile(context.get(), path.c_str(), nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !context->wellFormed) {
        // The error belongs to the context, so its message is copied before the context is
        // released.
        const xmlError* error = xmlCtxtGetLastError(context.get());
        root.error = error && error->message ? error->message : "not well-formed XML";
        // libxml2 ends its messages with a newline.
        while (!root.error.empty() && root.error.back() == '\n')
            root.error.pop_back();
        return root;
    }
    xmlNodePtr element = xmlDocGetRootElement(doc.get());
    if (element == nullptr) {
        root.error = "no root element";
        return root;
    }
    root.name = reinterpret_cast<const char*>(element->name);
    if (element->ns && element->ns->href)
        root.nameSpace = reinterpret_cast<const char*>(element->ns->href);
    root.version = attribute(element, "version");
    root.width = attribute(element, "width");
    root.height = attribute(element, "height");
    root.viewBox = attribute(element, "viewBox");
    return root;
}

DscHeader readDscHeader(const std::string& path) {
    DscHeader header;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        header.error = "cannot open " + path;
        return header;
    }
    if (!std::getline(in, header.firstLine)) {
        header.error = "empty file";
        return header;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("%%EndComments", 0) == 0)
            return header;
        // Of a comment given twice in the header, readers take the first.
        std::string value;
        if (header.boundingBox.empty() && headerValue(line, "%%BoundingBox: ", value))
            header.boundingBox = value;
        else if (header.pages.empty() && headerValue(line, "%%Pages: ", value))
            header.pages = value;
    }
    // The file ran out first. Values found so far stay in the header beside the error.
    header.error = "no %%EndComments closes the header";
    return header;
}
