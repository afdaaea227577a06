#pragma once

#include <string>

// Resolves a file name against the data folder. With the data path enabled
// (the default), names that start with "/", have ":" as second character or
// already start with the data root are kept; others get the root in front.
// With bAbsolute the result is made absolute against the working directory.
std::string ofToDataPath(std::string path, bool bAbsolute = false);

void ofEnableDataPath();
void ofDisableDataPath();

// The root put in front of relative names, "../../../data/" by default.
void ofSetDataPathRoot(std::string root);
std::string ofGetDataPathRoot();
