#pragma once

// The kit's bitmap font: GLUT's 8 x 13 font, drawn from an atlas of its
// glyphs (ofBitmapFont.cpp makes it). Not part of the public interface.
namespace kit {

const int bitmapLineHeight = 13;

// The atlas holds every glyph of GLUT's 8 x 13 font as GLUT itself draws
// it, so text from it is the same pixels. Each glyph gets a cell with room
// round its raster point, whatever its bitmap's origin: the point lies
// glyphOriginX right of the cell's left edge and glyphOriginY above its
// bottom edge. Cell c lies in column c % glyphCellColumns and row
// c / glyphCellColumns of the atlas, row 0 at the bottom as GL reads it.
const int glyphCellWidth = 16, glyphCellHeight = 24, glyphCellColumns = 16, glyphCellRows = 16;
const int glyphOriginX = 4, glyphOriginY = 8;
const int atlasWidth = glyphCellWidth * glyphCellColumns;
const int atlasHeight = glyphCellHeight * glyphCellRows;

// How far a glyph moves the raster point on: GLUT's 8 x 13 font is fixed
// width, but for byte 0, which has no width (kit_device_test holds this to
// glutBitmapWidth). Known without GLUT, so text is placed with no screen.
inline float glyphAdvance(unsigned char c) {
    return c == 0 ? 0.0f : 8.0f;
}

// The atlas's GL texture, made at the first call (which needs the screen's
// context); 0 where it could not be made.
unsigned int bitmapAtlas();

} // namespace kit
