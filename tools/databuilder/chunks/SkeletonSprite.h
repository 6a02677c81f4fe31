// Skeleton sprite data for a kind-2 "SPRT" record: the skeleton JSON text and the atlas text,
// each with a terminating zero and scrambled, then the atlas page's PNG image.
#pragma once

#include <cstdint>
#include <vector>

class CBuildContext;
class CJsonObject;

// Reads "skeleton": {json, atlas, image} (files beside the description, the image a PNG) and
// appends the record's skeleton part after its zero word: the JSON text length, the atlas text
// length, the image size, the image width and height, the two texts and the image. width and
// height receive the image's size. False (error in the context) on a bad description or file.
bool DataBuilder_ReadSkeleton(CBuildContext& ctx, CJsonObject& o, std::vector<uint8_t>& out, int32_t& width,
                              int32_t& height);

// Scrambles a text in place as the runner unscrambles it: a key byte added to each byte, the
// key starting at 0x2F and advanced by k = 5k + 3 (mod 256) after every byte; a text of odd
// length has its first byte alone with 0x2F and starts its pairs with 0x71.
void DataBuilder_ScrambleSkeletonText(std::vector<uint8_t>& text);
