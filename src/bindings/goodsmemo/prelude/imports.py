import os
import re
import sys
import time
from pathlib import Path

from kestrix import uia
