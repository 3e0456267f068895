#pragma once
// The formula pictures of the detail dialogs and viewers (brackets 159, the constitutive matrix 165,
// the Jacobian determinant 167, the derivative pictures 170, 174, 181, 183, the load constants 211,
// 230, 234), drawn with the formula layout.
namespace teaching {

// Registers them; RegisterTeachingPictures calls it.
void RegisterDetailPictures();

}  // namespace teaching
