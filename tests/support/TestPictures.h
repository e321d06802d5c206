#pragma once
// Small pictures made by the tests: a baseline JPEG and a PNG of a few pixels, left half red
// and right half blue.

#include <string>

std::string MakeTestJpeg(int width, int height);
std::string MakeTestPng(int width, int height);
