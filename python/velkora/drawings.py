"""DXF drawings with the products of a catalogue drawn into them."""
from __future__ import annotations

from . import _velkora
from .catalogues import Product


class DxfDrawing(_velkora.DxfDrawing):
    """A DXF drawing in memory: layers, lines, polylines, circles, arcs and
    texts (lengths in mm, angles in degrees), and products' dimensioned
    drawings. ``write(path)`` writes it whole and gives its bytes."""

    def product_drawing(self, product: Product, description: str | None = None) -> None:
        """Draws a product's dimensioned three-view A3 sheet into the drawing in
        model millimetres (1:1, the sheet enlarged by its scale), its lines
        and texts on the layers OUTLINE, CENTER, DIMENSION, FRAME and TEXT."""
        self.draw_product(product.catalogue._db, product.class_id, product.code,
                          product.description if description is None else description)
