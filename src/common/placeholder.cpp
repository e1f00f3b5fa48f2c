// routines of this folder
