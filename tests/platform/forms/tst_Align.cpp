/*
 * Checks the layout of child controls when they are docked or anchored and again when the form is
 * resized. Docked children take their strips and the client child gets what remains; anchored ones
 * keep their distances to the edges.
 */
#include "platform/forms/Form.h"
#include "platform/forms/StdCtrls.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Align, DockedChildrenTakeTheirSidesAndClientFillsTheRest)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* top = new TLabel(&form);
    top->SetParent(&form);
    top->SetBounds(0, 0, 10, 72);
    top->SetAlign(TAlign::alTop);
    auto* bottom = new TLabel(&form);
    bottom->SetParent(&form);
    bottom->SetBounds(0, 0, 10, 25);
    bottom->SetAlign(TAlign::alBottom);
    auto* client = new TLabel(&form);
    client->SetParent(&form);
    client->SetAlign(TAlign::alClient);

    EXPECT_EQ(top->Width(), 400);
    EXPECT_EQ(bottom->Top(), 275);
    EXPECT_EQ(client->Top(), 72);
    EXPECT_EQ(client->Height(), 300 - 72 - 25);

    form.SetBounds(0, 0, 500, 400);
    EXPECT_EQ(client->Width(), 500);
    EXPECT_EQ(client->Height(), 400 - 72 - 25);
    EXPECT_EQ(bottom->Top(), 375);
}

TEST(Align, AnchorsKeepTheirDistancesToTheParentEdges)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* stretch = new TLabel(&form);
    stretch->SetParent(&form);
    stretch->SetBounds(10, 20, 380, 200);
    // The gaps are 10 on the right (400 - 10 - 380) and 80 below (300 - 20 - 200). At 450 x 360
    // they leave a width of 430 and a height of 260.
    stretch->SetAnchors(akLeft | akTop | akRight | akBottom);
    auto* corner = new TLabel(&form);
    corner->SetParent(&form);
    corner->SetBounds(350, 270, 40, 20);
    // Without the left and top anchors the label moves instead of growing: by 50 and 60, to (400,
    // 330).
    corner->SetAnchors(akRight | akBottom);

    form.SetBounds(0, 0, 450, 360);
    EXPECT_EQ(stretch->Left(), 10);
    EXPECT_EQ(stretch->Width(), 430);
    EXPECT_EQ(stretch->Height(), 260);
    EXPECT_EQ(corner->Left(), 400);
    EXPECT_EQ(corner->Top(), 330);
    EXPECT_EQ(corner->Width(), 40);
}
