#pragma once
// The RTF spelling of the model's objects anchored to the page (pictures, drawing shapes, the
// word-art text boxes of turned text) and of pictures in the text.

#include "engine/DocumentModel.h"

#include <string>

// Upper-case hexadecimal text of the bytes, in lines of 128 digits.
std::string HexLines(const std::string &bytes);

std::string RtfPictureShape(const TDocPicture &picture);
// A picture in the text, as large as its box.
std::string RtfInlinePicture(const TDocPicture &picture);
std::string RtfDrawingShape(const TDocShape &shape);
std::string RtfTextBoxShape(const TDocTextBox &box);
// Any anchored object.
std::string RtfObject(const TDocObject &object);
// The office colour value of a colour: red | green << 8 | blue << 16.
long RtfColorValue(const TDocColor &color);
TDocColor DocColorOfValue(long value);
