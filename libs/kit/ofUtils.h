#pragma once

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

/// Resolves a file name against the data folder. With the data path enabled
/// (the default), names that start with "/", have ":" as second character or
/// already start with the data root are kept; others get the root in front.
/// With bAbsolute the result is made absolute against the working directory.
std::string ofToDataPath(std::string path, bool bAbsolute = false);

/// The data path as set when taken, resolving names as ofToDataPath did then
/// without reading the kit again: what code off the main thread holds.
struct ofDataPath {
    bool bEnabled = true;
    std::string root;

    std::string resolve(std::string path, bool bAbsolute = false) const;
};
ofDataPath ofGetDataPath();

/// With the data path disabled, ofToDataPath keeps every name as it is.
void ofEnableDataPath();
void ofDisableDataPath();

/// The root put in front of relative names, "../../../data/" by default.
void ofSetDataPathRoot(std::string root);
std::string ofGetDataPathRoot();

/// Time since the app was handed to ofRunApp (before that, since the kit was
/// first used), from a steady clock.
float ofGetElapsedTimef();
int ofGetElapsedTimeMillis();

/// The local date and time to the millisecond, as year-month-day-hour-
/// minute-second-millisecond, each zero-padded: "2026-12-20-22-45-41-123".
/// Made for file names: saves a millisecond or more apart get names of their
/// own.
std::string ofGetTimestampString();

/// A number as text, with a point for the decimals whatever the locale:
/// floating values with six significant digits, or with precision digits
/// after the point; integers as they are.
template <class T> std::string ofToString(const T& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

/// A floating value with precision digits after the point.
template <class T> std::string ofToString(const T& value, int precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision) << value;
    return out.str();
}

/// width characters at least, filled on the left with fill: ofToString(7,
/// 3, '0') is "007".
template <class T> std::string ofToString(const T& value, int width, char fill) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setfill(fill) << std::setw(width) << value;
    return out.str();
}

/// precision digits after the point, then filled to width as above.
template <class T> std::string ofToString(const T& value, int precision, int width, char fill) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision) << std::setfill(fill) << std::setw(width)
        << value;
    return out.str();
}

/// The number text starts with (leading space skipped, a point for the
/// decimals whatever the locale), or 0 where it starts with none; a
/// number too large for an int is the largest one of its sign.
int ofToInt(const std::string& text);
float ofToFloat(const std::string& text);
double ofToDouble(const std::string& text);
/// "true" (in any case) or a number other than 0.
bool ofToBool(const std::string& text);
