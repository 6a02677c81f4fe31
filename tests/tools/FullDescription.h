// A description that uses every chunk the builder writes, with hand-checked values in
// the record tests.
#pragma once

// Feeds one small game, as JSON text, to tests that build it and read the records back. Its parts
// refer to each other by list position: obj_b names obj_a as parent 0, a null slot still takes up
// a number, and room_b's first layer names its instance as 0. The "at" positions under variables
// and functions are byte offsets into the bytecode, so 8 means the third word. Adding or moving an
// entry therefore shifts values the tests expect: one more instance without an id in room_a would
// move room_b's instance from id 100002 to 100003.
inline const char* kFullDescription = R"({
  "header": {
    "projectName": "Full", "displayName": "Full Game", "gameId": 77,
    "guid": "00112233445566778899aabbccddeeff", "windowWidth": 320, "windowHeight": 200,
    "flags": "0x20", "steamAppId": 5, "debuggerPort": 6510, "roomOrder": [1, 0], "gameSpeed": 30
  },
  "options": {
    "fullScreen": true, "showCursor": false, "scale": 50, "windowColour": "0x123456",
    "constants": [ { "name": "LIVES", "value": "3" } ]
  },
  "languages": { "ids": ["hello"], "list": [ { "name": "English", "region": "US", "texts": ["Hello"] } ] },
  "sprites": [ { "name": "spr_a", "frames": [ { "width": 2, "height": 1, "rgba": "ff0000ff00000000" } ],
                 "group": "g", "originX": 1, "precise": true, "speed": 15 }, null ],
  "backgrounds": [ null, { "name": "bg_a", "image": { "width": 1, "height": 1, "rgba": "00ff00ff" },
                           "tileSet": { "tileWidth": 1, "tileHeight": 1, "columns": 1, "count": 1, "tiles": [0] } } ],
  "scripts": [ { "name": "scr_a", "code": 0 }, null, { "name": null, "code": 1 } ],
  "globalScripts": [2],
  "timelines": [ { "name": "tl_a", "moments": [ { "step": 0, "code": 1 }, { "step": 10, "code": 2 } ] } ],
  "objects": [
    { "name": "obj_a", "sprite": 3, "depth": -5,
      "events": [ { "type": "create", "code": 0 }, { "type": "step", "sub": 2, "code": 1 },
                  { "type": "collision", "sub": 1, "code": 2 } ] },
    { "name": "obj_b", "parent": 0, "visible": false, "solid": true, "persistent": true, "mask": 2,
      "physics": { "enabled": true, "shape": 2, "density": 0.5, "points": [[0, 0], [4, 0], [4, 4]] } }
  ],
  "rooms": [
    { "name": "room_a", "caption": "A", "creationCode": 2, "enableViews": true,
      "backgrounds": [ { "visible": true, "background": 0 } ],
      "views": [ { "visible": true, "follow": 0 } ],
      "instances": [ { "x": 1, "y": 2, "object": 0 },
                     { "x": 3, "y": 4, "object": 1, "id": 100010, "creationCode": 1, "colour": "0x80FF0000" } ],
      "tiles": [ { "x": 0, "y": 0, "background": 0, "width": 16, "height": 16 } ] },
    { "name": "room_b",
      "instances": [ { "x": 0, "y": 0, "object": 0 } ],
      "layers": [
        { "name": "Instances", "kind": "instances", "instances": [0] },
        { "name": "Back", "kind": "background", "depth": 100, "background": { "sprite": 0, "htiled": true } },
        { "name": "Assets", "kind": "assets",
          "tiles": [ { "x": 0, "y": 0, "sprite": 0, "width": 8, "height": 8 } ],
          "sprites": [ { "name": "s", "sprite": 0, "x": 5, "y": 6 } ] },
        { "name": "Map", "kind": "tilemap", "tileset": 0, "width": 2, "height": 1, "cells": [1, 2] }
      ] }
  ],
  "code": [
    { "name": "c0", "bytecode": ["0xA0000005", "0xA0000000", "0x45000000", "0xFFFFFFFF", 0] },
    { "name": "c1", "locals": 2, "arguments": 1,
      "bytecode": ["0x45000000", "0x12345678", "0x55000000", "0xA0000000", 0] },
    { "name": "c2", "sharesWith": 1, "offset": 8 }
  ],
  "variables": { "globalCount": 1, "instanceCount": 2, "localCount": 0,
    "entries": [ { "name": "score", "scope": -5, "id": 0,
                   "references": [ { "code": 0, "at": 0 }, { "code": 1, "at": 8 } ] } ] },
  "functions": {
    "entries": [ { "name": "show_debug_message", "references": [ { "code": 1, "at": 0 }, { "code": 0, "at": 8 } ] } ],
    "locals": [ { "function": "c1", "names": ["i", "j"] } ] },
  "strings": ["hello world"],
  "fonts": [ null, { "name": "fnt", "typeface": "Serif", "size": 10, "bold": true, "charset": 2, "antialias": 3,
    "scaleX": 2.0, "group": "g", "glyphs": [ { "code": 66, "shift": 5, "offset": -1, "width": 2, "height": 1,
    "rgba": "ffffffffffffffff" }, { "code": 65, "shift": 4 } ] } ],
  "textures": { "groups": [ { "name": "g", "format": "raw", "maxSize": 64, "padding": 1, "scaled": false } ],
    "images": [ { "width": 1, "height": 1, "rgba": "ff0000ff", "group": "g" } ] },
  "embeddedImages": [ { "name": "pt_shape_disk", "width": 1, "height": 1, "rgba": "ffffffff", "group": "g" } ]
})";
