/*
 * Parses an SVG with libxml2 and either judges it or reports its root. Both public functions parse
 * the file and read the root through rootOf; svgFault goes on to compare it with the expected page
 * and to match references with ids, while readSvgRoot hands the values back unjudged. The parsed
 * document owns every node, so it has to live until the walk over them is done. Text is copied
 * into strings, which lets results outlive it.
 */
#include "documentHeader.h"
#include "soundDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <set>

namespace {

const char svgNamespace[] = "http://www.w3.org/2000/svg";
const char xlinkNamespace[] = "http://www.w3.org/1999/xlink";

// xmlGetProp returns a copy that the caller must free, hence the owning pointer. A missing
// attribute and an empty one both give "".
std::string attribute(xmlNode* node, const char* name) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlGetProp(node, BAD_CAST name), xmlFree);
    return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

// Every id an element has, and every id an attribute refers to.
void collectIds(xmlNode* node, std::set<std::string>& ids, std::set<std::string>& references) {
    // Siblings are taken by the loop and children by recursion, so the call depth follows the
    // nesting, not the number of elements.
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            std::unique_ptr<xmlChar, decltype(xmlFree)> raw(xmlNodeGetContent(a->children),
                                                            xmlFree);
            // An attribute with an empty value has no child node and so no content, which counts
            // as "".
            const std::string value = raw ? reinterpret_cast<const char*>(raw.get()) : "";
            const std::string name = reinterpret_cast<const char*>(a->name);
            // The namespace is compared by its URI, since a file may bind any prefix to it.
            const bool xlink =
                a->ns != nullptr &&
                std::strcmp(reinterpret_cast<const char*>(a->ns->href), xlinkNamespace) == 0;
            if (name == "id" && a->ns == nullptr)
                ids.insert(value);
            else if (name == "href" && xlink && !value.empty() && value[0] == '#')
                references.insert(value.substr(1));
            // One value, such as a style, can hold several of these. In "url(#clip0)" at 0 the id
            // starts at 5 and the parenthesis is at 10, so 5 characters, "clip0", are taken.
            for (size_t at = value.find("url(#"); at != std::string::npos;
                 at = value.find("url(#", at + 1)) {
                const size_t end = value.find(')', at);
                if (end != std::string::npos)
                    references.insert(value.substr(at + 5, end - at - 5));
            }
        }
        collectIds(node->children, ids, references);
    }
}

using XmlDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The whole file parsed: no recovery, nothing fetched from the network, no
// messages of libxml2's own, and none of the limits it keeps against
// hostile input (a long path's data is one attribute). Empty, with error
// set, when the file is not well-formed XML.
XmlDocument parse(const std::string& path, std::string& error) {
    // A unique_ptr with a function pointer as deleter cannot be default-constructed, so the empty
    // result is made with its deleter here.
    XmlDocument none(nullptr, xmlFreeDoc);
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                        xmlFreeParserCtxt);
    if (!parser) {
        error = "libxml2 cannot make a parser";
        return none;
    }
    // The parser context does not free the tree it built, so the document needs an owner of its
    // own.
    XmlDocument doc(
        xmlCtxtReadFile(parser.get(), path.c_str(), nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE),
        xmlFreeDoc);
    if (!doc || !parser->wellFormed) {
        // The error belongs to the parser context, which is freed on return, so its message is
        // copied into error.
        const xmlError* e = xmlCtxtGetLastError(parser.get());
        error = std::string("libxml2: ") + (e && e->message ? e->message : "not well-formed");
        // libxml2 ends its messages with a newline.
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        return none;
    }
    return doc;
}

SvgRoot rootOf(xmlNode* element) {
    SvgRoot root;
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

// Sizes are compared as text: for a width of 320, "320" passes while "320pt" and "320.0" do not.
// The first mismatch found is the one reported.
std::string checkRoot(xmlNode* element, int width, int height) {
    const SvgRoot root = rootOf(element);
    if (root.name != "svg" || root.nameSpace != svgNamespace)
        return "the root is not an <svg> element in SVG's namespace";
    if (root.version != "1.1")
        return "version \"" + root.version + "\", not 1.1";
    // User units: plain numbers, so the drawing scales as any SVG would.
    if (root.width != std::to_string(width) || root.height != std::to_string(height))
        return "a page of " + root.width + " x " + root.height + ", not " + std::to_string(width) +
               " x " + std::to_string(height);
    // All ids are gathered before any reference is looked up, because a reference may stand ahead
    // of the element it names. The sets are ordered, so of several missing ids the same one is
    // reported each time.
    std::set<std::string> ids, references;
    collectIds(element, ids, references);
    for (const std::string& id : references)
        if (ids.count(id) == 0)
            return "a reference to \"#" + id + "\", which no element has";
    return "";
}

} // namespace

std::string svgFault(const std::string& path, int width, int height) {
    std::string error;
    const XmlDocument doc = parse(path, error);
    if (!doc)
        return path + ": " + error;
    const std::string fault = checkRoot(xmlDocGetRootElement(doc.get()), width, height);
    return fault.empty() ? fault : path + ": " + fault;
}

// Only a file that does not parse, or has no root, sets error; a root of another name is returned
// as it is. Unlike svgFault's result, the error is not prefixed with the path.
SvgRoot readSvgRoot(const std::string& path) {
    std::string error;
    const XmlDocument doc = parse(path, error);
    if (!doc) {
        SvgRoot root;
        root.error = error;
        return root;
    }
    return rootOf(xmlDocGetRootElement(doc.get()));
}
