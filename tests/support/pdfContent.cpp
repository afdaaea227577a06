/*
 * Reads one page of a PDF into a flat list of operators, each with its operands and the matrix in
 * force. A collector takes parsed objects from qpdf, holds operands until their operator arrives
 * and tracks the matrix. When a form is painted, a nested collector runs over the form's stream
 * and appends to the same list, so the order is that of painting. The list holds plain copies, so
 * it stays usable after qpdf's document is gone.
 */
#include "pdfContent.h"

#include "soundPdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cstring>
#include <set>
#include <stdexcept>

namespace {

// Clipping operators (W, W*) are not in the set, so a clip path shows up as its segments and the n
// that ends it.
const std::set<std::string> pathOperators = {"m",  "l", "c", "v", "y",  "h", "re", "f", "F",
                                             "f*", "S", "s", "B", "B*", "b", "b*", "n"};

void multiply(const double m[6], const double n[6], double out[6]) {
    // out = m * n in PDF's row-vector convention: apply m first, then n.
    double r[6];
    // Results go to a temporary because callers pass the same array as input and output. Moving by
    // (10, 20) under a matrix that doubles and then moves by (5, 5) gives an offset of (25, 45).
    r[0] = m[0] * n[0] + m[1] * n[2];
    r[1] = m[0] * n[1] + m[1] * n[3];
    r[2] = m[2] * n[0] + m[3] * n[2];
    r[3] = m[2] * n[1] + m[3] * n[3];
    r[4] = m[4] * n[0] + m[5] * n[2] + n[4];
    r[5] = m[4] * n[1] + m[5] * n[3] + n[5];
    std::memcpy(out, r, sizeof r);
}

class Collector : public QPDFObjectHandle::ParserCallbacks {
  public:
    Collector(std::vector<PdfOp>& ops, QPDFObjectHandle resources, const double base[6], int depth)
        : ops(ops), resources(resources), depth(depth) {
        std::memcpy(ctm, base, sizeof ctm);
    }

    // Operands precede their operator in a content stream, so they pile up here until one arrives.
    // They are sorted by kind, which loses their order across kinds: "[3 2] 0 d" leaves {3, 2} in
    // arrays and 0 in numbers.
    void handleObject(QPDFObjectHandle obj) override {
        if (!obj.isOperator()) {
            if (obj.isNumber())
                numbers.push_back(obj.getNumericValue());
            else if (obj.isName())
                words.push_back(obj.getName());
            else if (obj.isString())
                words.push_back(obj.getStringValue());
            else if (obj.isArray()) {
                arrays.emplace_back();
                for (int i = 0; i < obj.getArrayNItems(); ++i)
                    if (obj.getArrayItem(i).isNumber())
                        arrays.back().push_back(obj.getArrayItem(i).getNumericValue());
            }
            return;
        }
        const std::string name = obj.getOperatorValue();
        PdfOp op;
        op.name = name;
        op.numbers = numbers;
        op.words = words;
        op.arrays = arrays;
        // Copied before the operator takes effect, so a cm records the matrix it modifies, not the
        // one it produces.
        std::memcpy(op.ctm, ctm, sizeof ctm);
        op.formDepth = depth;
        numbers.clear();
        words.clear();
        arrays.clear();

        // The stack belongs to this collector, so a form cannot pop the state of the page that
        // paints it. A Q with nothing saved leaves the matrix alone.
        if (name == "q") {
            stack.push_back(Matrix(ctm));
        } else if (name == "Q" && !stack.empty()) {
            std::memcpy(ctm, stack.back().m, sizeof ctm);
            stack.pop_back();
        } else if (name == "cm" && op.numbers.size() == 6) {
            multiply(op.numbers.data(), ctm, ctm);
        }
        // The Do goes into the list ahead of what its form draws.
        ops.push_back(op);
        if (name == "Do" && !op.words.empty())
            paintForm(op.words.back());
    }

    void handleEOF() override {}

  private:
    struct Matrix {
        explicit Matrix(const double src[6]) { std::memcpy(m, src, sizeof m); }
        double m[6];
    };

    void paintForm(const std::string& name) {
        if (!resources.isDictionary())
            return;
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        if (!xobjects.isDictionary())
            return;
        QPDFObjectHandle form = xobjects.getKey(name);
        // Image XObjects end here: their Do is listed, but they have no operators to inline.
        if (!form.isStream() || form.getDict().getKey("/Subtype").getName() != "/Form")
            return;
        double formCtm[6];
        std::memcpy(formCtm, ctm, sizeof formCtm);
        QPDFObjectHandle matrix = form.getDict().getKey("/Matrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6) {
            double m[6];
            for (int i = 0; i < 6; ++i)
                m[i] = matrix.getArrayItem(i).getNumericValue();
            // The form's own matrix applies first, then the one in force at the Do; without a
            // /Matrix the latter is used as it is.
            multiply(m, formCtm, formCtm);
        }
        QPDFObjectHandle formResources = form.getDict().getKey("/Resources");
        // A form without resources of its own looks names up in those of the content that paints
        // it.
        Collector inner(ops, formResources.isDictionary() ? formResources : resources, formCtm,
                        depth + 1);
        QPDFObjectHandle::parseContentStream(form, &inner);
    }

    std::vector<PdfOp>& ops;
    QPDFObjectHandle resources;
    int depth;
    double ctm[6];
    std::vector<Matrix> stack;
    std::vector<double> numbers;
    std::vector<std::string> words;
    std::vector<std::vector<double>> arrays;
};

} // namespace

// Applies the operator's matrix, then flips y. On a page 800 high, (5, 5) under a doubling and a
// move by (10, 20) becomes (20, 30), returned as (20, 770). Throws std::out_of_range if the
// operator lacks those numbers. For re, numbers 2 and 3 are a size, so just i = 0 is a point.
PdfPoint PdfDocument::pagePoint(const PdfOp& op, size_t i) const {
    const double x = op.numbers.at(2 * i), y = op.numbers.at(2 * i + 1);
    const double* m = op.ctm;
    const double px = m[0] * x + m[2] * y + m[4];
    const double py = m[1] * x + m[3] * y + m[5];
    return PdfPoint{px, pageHeight - py};
}

// The pointers refer into ops, so they last as long as this document does and its list is not
// changed.
std::vector<const PdfOp*> PdfDocument::find(const std::string& name) const {
    std::vector<const PdfOp*> found;
    for (const PdfOp& op : ops)
        if (op.name == name)
            found.push_back(&op);
    return found;
}

std::vector<const PdfOp*> PdfDocument::pathOps() const {
    std::vector<const PdfOp*> found;
    for (const PdfOp& op : ops)
        if (pathOperators.count(op.name))
            found.push_back(&op);
    return found;
}

std::string PdfDocument::pathSignature() const {
    std::string signature;
    for (const PdfOp* op : pathOps()) {
        if (!signature.empty())
            signature += ' ';
        signature += op->name;
    }
    return signature;
}

PdfDocument readPdf(const std::string& path, int page) {
    PdfDocument doc;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        doc.pageCount = static_cast<int>(pages.size());
        if (page < 0 || page >= doc.pageCount) {
            doc.error = pages.empty() ? "no pages" : "no page " + std::to_string(page);
            return doc;
        }
        QPDFPageObjectHelper& read = pages[static_cast<size_t>(page)];
        // getAttribute also finds a box or resources inherited from the page tree; false asks for
        // the shared object rather than a copy.
        QPDFObjectHandle box = read.getAttribute("/MediaBox", false);
        if (box.isArray() && box.getArrayNItems() == 4) {
            doc.pageWidth =
                box.getArrayItem(2).getNumericValue() - box.getArrayItem(0).getNumericValue();
            doc.pageHeight =
                box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue();
        }
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        Collector collector(doc.ops, read.getAttribute("/Resources", false), identity, 0);
        read.parseContents(&collector);

        // Held to the same definition of a sound file as every recording
        // the fuzzer makes.
        const std::string unsound = pdfFault(path, doc.pageCount);
        doc.passesCheck = unsound.empty();
        // An unsound file that could still be read ends with ok true and error set, so callers
        // have to look at passesCheck as well.
        if (!doc.passesCheck)
            doc.error = unsound;
        doc.ok = true;
    } catch (const std::exception& e) {
        // Operators read before the exception stay in the list, while ok remains false.
        doc.error = e.what();
    }
    return doc;
}
