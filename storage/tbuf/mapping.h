#pragma once

// One entry of an id table: the id coming in and the id it maps to.
struct MAPPING
{
    int in;
    int out;
};
