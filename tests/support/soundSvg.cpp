#include "soundDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <set>

namespace {

const char svgNamespace[] = "http://www.w3.org/2000/svg";
const char xlinkNamespace[] = "http://www.w3.org/1999/xlink";

std::string attribute(xmlNode* node, const char* name) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlGetProp(node, BAD_CAST name), xmlFree);
    return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

// Every id an element has, and every id an attribute refers to.
void collectIds(xmlNode* node, std::set<std::string>& ids, std::set<std::string>& references) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
            std::unique_ptr<xmlChar, decltype(xmlFree)> raw(xmlNodeGetContent(a->children),
                                                            xmlFree);
            const std::string value = raw ? reinterpret_cast<const char*>(raw.get()) : "";
            const std::string name = reinterpret_cast<const char*>(a->name);
            const bool xlink =
                a->ns != nullptr &&
                std::strcmp(reinterpret_cast<const char*>(a->ns->href), xlinkNamespace) == 0;
            if (name == "id" && a->ns == nullptr)
                ids.insert(value);
            else if (name == "href" && xlink && !value.empty() && value[0] == '#')
                references.insert(value.substr(1));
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

std::string checkRoot(xmlNode* root, int width, int height) {
    if (root == nullptr || std::strcmp(reinterpret_cast<const char*>(root->name), "svg") != 0 ||
        root->ns == nullptr ||
        std::strcmp(reinterpret_cast<const char*>(root->ns->href), svgNamespace) != 0)
        return "the root is not an <svg> element in SVG's namespace";
    if (attribute(root, "version") != "1.1")
        return "version \"" + attribute(root, "version") + "\", not 1.1";
    // User units: plain numbers, so the drawing scales as any SVG would.
    if (attribute(root, "width") != std::to_string(width) ||
        attribute(root, "height") != std::to_string(height))
        return "a page of " + attribute(root, "width") + " x " + attribute(root, "height") +
               ", not " + std::to_string(width) + " x " + std::to_string(height);
    std::set<std::string> ids, references;
    collectIds(root, ids, references);
    for (const std::string& id : references)
        if (ids.count(id) == 0)
            return "a reference to \"#" + id + "\", which no element has";
    return "";
}

} // namespace

std::string svgFault(const std::string& path, int width, int height) {
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                        xmlFreeParserCtxt);
    if (!parser)
        return path + ": libxml2 cannot make a parser";
    // No recovery, nothing fetched from the network, no messages of
    // libxml2's own, and none of the limits it keeps against hostile input
    // (a long path's data is one attribute).
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlCtxtReadFile(parser.get(), path.c_str(), nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE),
        xmlFreeDoc);
    if (!doc || !parser->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(parser.get());
        std::string why = error && error->message ? error->message : "not well-formed";
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        return path + ": libxml2: " + why;
    }
    const std::string fault = checkRoot(xmlDocGetRootElement(doc.get()), width, height);
    return fault.empty() ? fault : path + ": " + fault;
}
