#pragma once
// The update wizard's billboard beside its pages, kept in the program as image-file bytes
// (116 x 201 PNG: the clock's dot matrix over a blue ground and an arrow pointing up).

#include <string>

const std::string& WizardBillboardPng();
